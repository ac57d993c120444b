#pragma once
// Sprite-sheet animation: shows one cell of a sheet of colCount x rowCount pictures at a
// time, stepping through totalCells cells (left to right, top to bottom) at fps cells per
// second of game time. rowNumber and colNumber shift the first cell.
#include "engine/core/Component.h"

namespace engine {
class Renderer;
}

class AnimatedMaterial : public engine::MonoBehaviour {
    LS_OBJECT(AnimatedMaterial, engine::MonoBehaviour)
public:
    // Materials belong to their renderer here, so the sheet is named by its renderer.
    engine::Ref<engine::Renderer> MaterialToAnimate;
    int colCount = 4;
    int rowCount = 4;
    int rowNumber = 0;
    int colNumber = 0;
    int totalCells = 4;
    float fps = 10.0f;

    void Update() override;
};
