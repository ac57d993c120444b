/*
 * Updates both ends of the arrow each frame, from the helicopter's position and the target list.
 */
#include "actors/pathchanger.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/reflect/Register.h"
#include "kits/arrow/ArrowRenderer.h"

using namespace engine;

LS_REGISTER(pathchanger)
void pathchanger::Reflect(TypeBuilder<pathchanger>& t) {
    t.LS_FIELD(heli)
        .LS_FIELD(Enemy)
        .LS_FIELD(MinX)
        .LS_FIELD(MinY)
        .LS_FIELD(minZ)
        .LS_FIELD(arrow);
}

void pathchanger::Awake() { arrow = GetComponent<ArrowRenderer>(); }

void pathchanger::OnEnable() { PlaceStart(); }

// The offsets are subtracted in world axes: a helicopter at (10, 20, 30) with offsets 2, 5 and 3
// starts the arrow at (8, 15, 27).
void pathchanger::PlaceStart() {
    if (!arrow || !heli) return;
    const Vector3 h = heli->position();
    arrow->startPoint = {h.x - MinX, h.y - float(MinY), h.z - float(minZ)};
}

void pathchanger::Update() {
    if (!arrow) return;
    const int count = std::min(int(Enemy.size()), kTargets);
    // List order decides, not distance. With no target left, endPoint keeps its last value.
    for (int i = 0; i < count; ++i)
        if (Enemy[i]) {
            arrow->endPoint = Enemy[i]->position();
            break;
        }
    PlaceStart();
}
