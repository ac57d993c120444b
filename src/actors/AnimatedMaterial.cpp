/*
 * Derives the cell from game time alone, then writes it as texture offset and scale, so no state
 * is kept between frames.
 */
#include "actors/AnimatedMaterial.h"

#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/reflect/Register.h"
#include "engine/render/Renderer.h"

using namespace engine;

LS_REGISTER(AnimatedMaterial)
void AnimatedMaterial::Reflect(TypeBuilder<AnimatedMaterial>& t) {
    t.LS_FIELD(MaterialToAnimate)
        .LS_FIELD(colCount)
        .LS_FIELD(rowCount)
        .LS_FIELD(rowNumber)
        .LS_FIELD(colNumber)
        .LS_FIELD(totalCells)
        .LS_FIELD(fps);
}

void AnimatedMaterial::Update() {
    // An empty sheet has no cell to show.
    if (!MaterialToAnimate || colCount <= 0 || rowCount <= 0 || totalCells <= 0) return;
    int index = Mathf::FloorToInt(Time::time * fps) % totalCells;
    // A negative fps gives a negative remainder: -1 of 4 cells becomes 3.
    if (index < 0) index += totalCells;
    const int u = index % colCount;
    const int v = index / colCount;
    const float cols = float(colCount);
    const float rows = float(rowCount);
    Material& m = MaterialToAnimate->material;
    // With the defaults at 0.55 s, index 5 % 4 = 1 gives offset (0.25, 0.75), the top row.
    m.SetTextureOffset("_MainTex", {float(u + colNumber) / cols, 1.0f - 1.0f / rows - float(v + rowNumber) / rows});
    m.SetTextureScale("_MainTex", {1.0f / cols, 1.0f / rows});
}
