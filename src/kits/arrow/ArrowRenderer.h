#pragma once
// An arrow from a start point to an end point (world space), drawn with the object's line
// renderer (added when missing): the shaft and two barbs at the end.
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/LineRenderer.h"

class ArrowRenderer : public engine::MonoBehaviour {
    LS_OBJECT(ArrowRenderer, engine::MonoBehaviour)
public:
    engine::Vector3 startPoint;
    engine::Vector3 endPoint;
    float width = 0.2f;
    float headLength = 1.0f;  // along the shaft; never more than half of it
    engine::Color color = engine::Color::yellow;

    void SetPositions(const engine::Vector3& start, const engine::Vector3& end) {
        startPoint = start;
        endPoint = end;
    }

    void Awake() override;
    // After the scripts have moved the ends this frame.
    void LateUpdate() override;
    void Refresh();

private:
    engine::Ref<engine::LineRenderer> line_;
};
