/*
 * Moves the scene's FPSPlayer to this object and parents it here, each time this is enabled.
 */
#include "actors/spwaner.h"

#include "engine/core/Transform.h"
#include "engine/loop/World.h"
#include "engine/platform/Log.h"
#include "engine/reflect/Register.h"
#include "kits/character/FPSPlayer.h"

using namespace engine;

LS_REGISTER(spwaner)
void spwaner::Reflect(TypeBuilder<spwaner>& t) { t.LS_FIELD(fps); }

void spwaner::OnEnable() {
    // The cast relies on the search being limited to FPSPlayer's own type.
    auto* player = static_cast<FPSPlayer*>(World::Get().FindObjectOfType(FPSPlayer::StaticType()));
    if (!player) {
        Log::Warning("spwaner on '" + gameObject->name + "' found no FPSPlayer");
        return;
    }
    // Whatever the inspector put in `fps` is replaced here.
    fps = player->gameObject;
    player->transform->SetPosition(transform->position());
    player->transform->SetParent(transform, true);
}
