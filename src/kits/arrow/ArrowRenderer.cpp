/*
 * Rebuilds the whole line from the public fields once on creation and again every late update, so
 * changed ends, width or colour show without a further call.
 */
#include "kits/arrow/ArrowRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/reflect/Register.h"
#include "engine/render/LineRenderer.h"

using namespace engine;

LS_REGISTER(ArrowRenderer)
void ArrowRenderer::Reflect(TypeBuilder<ArrowRenderer>& t) {
    t.LS_FIELD(startPoint)
        .LS_FIELD(endPoint)
        .LS_FIELD(width)
        .LS_FIELD(headLength)
        .LS_FIELD(color);
}

void ArrowRenderer::Awake() {
    LineRenderer* line = GetComponent<LineRenderer>();
    line_ = line ? line : gameObject->AddComponent<LineRenderer>();
    Refresh();
}

void ArrowRenderer::LateUpdate() { Refresh(); }

void ArrowRenderer::Refresh() {
    if (!line_) return;
    line_->useWorldSpace = true;
    line_->loop = false;
    line_->SetWidth(width, width);
    line_->SetColors(color, color);
    const Vector3 shaft = endPoint - startPoint;
    const float len = shaft.magnitude();
    // Too short to have a direction: dividing by this length would blow up, so the line is emptied
    // instead.
    if (len < 1e-6f) {
        line_->SetPositions({});
        return;
    }
    const Vector3 dir = shaft / len;
    // Barbs in the upright plane through the shaft (a sideways one when the shaft is vertical).
    Vector3 side = Vector3::Cross(Vector3::up, dir);
    // Up crossed with a vertical shaft is nearly zero and cannot be normalized.
    if (side.sqrMagnitude() < 1e-8f) side = Vector3::right;
    side = side.normalized();
    // A shaft of length 1 with headLength 1 gets a head of 0.5.
    const float head = std::min(headLength, len * 0.5f);
    const Vector3 back = endPoint - dir * head;
    // One continuous stroke: it returns to the tip between the barbs, as a polyline cannot branch.
    line_->SetPositions({startPoint, endPoint, back + side * (head * 0.5f), endPoint, back - side * (head * 0.5f)});
}
