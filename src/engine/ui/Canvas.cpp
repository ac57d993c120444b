/*
 * Answers how canvases and canvas groups above an object affect it: its scale, sorting order,
 * visibility, alpha and input. Each answer is worked out by walking the parent chain at the time
 * of the call, with nothing cached, so changes to the hierarchy or to fields count at once. The
 * group queries share ForEachGroup, which decides how far up a walk goes.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/Register.h"

namespace engine {

namespace {

// Runs during static initialisation for its side effect. The names stand in the order of ScaleMode
// and must be kept in step with it.
const bool kEnumNames = [] {
    TypeRegistry::AddEnum(typeid(ScaleMode), {"ConstantPixelSize", "ScaleWithScreenSize"});
    return true;
}();

// Calls f for every enabled group from go upwards, stopping after a group that ignores its
// parents; f returns false to stop early.
template <class F>
void ForEachGroup(const GameObject* go, F&& f) {
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        bool stop = false;
        for (const CanvasGroup* g : t->gameObject->GetComponents<CanvasGroup>()) {
            // A disabled group is skipped before its ignoreParentGroups is looked at, so it cannot
            // cut off its parents.
            if (!g->enabled()) continue;
            if (!f(g)) return;
            // Noted rather than acted on at once: other groups on the same object still count.
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) return;
    }
}

}  // namespace

LS_REGISTER(Canvas)
void Canvas::Reflect(TypeBuilder<Canvas>& t) {
    t.LS_FIELD(sortingOrder).LS_FIELD(overrideSorting);
}

bool Canvas::isRootCanvas() const {
    // Canvas components count here even when disabled.
    for (const Transform* p = transform->parent(); p; p = p->parent())
        if (p->gameObject->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() const { return RootCanvasOf(transform); }

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    const CanvasScaler* scaler = root ? root->GetComponent<CanvasScaler>() : nullptr;
    if (!scaler || !scaler->enabled()) return 1.0f;
    const float s = scaler->ComputeScale(float(Screen::width), float(Screen::height));
    // A scale of zero, below zero or not finite becomes 1, so callers can divide by the result.
    return s > 0.0f && std::isfinite(s) ? s : 1.0f;
}

Canvas* Canvas::RootCanvasOf(const Transform* t) {
    Canvas* found = nullptr;
    // Each canvas found replaces the one before, which leaves the topmost.
    for (; t; t = t->parent())
        if (Canvas* c = t->gameObject->GetComponent<Canvas>()) found = c;
    return found;
}

int Canvas::SortingOrderAt(const Transform* t) {
    const Canvas* last = nullptr;
    for (; t; t = t->parent()) {
        if (const Canvas* c = t->gameObject->GetComponent<Canvas>()) {
            // The nearest overriding canvas wins. A nested canvas of order 5 under a root of order
            // 2 gives 5 with overrideSorting and 2 without.
            if (c->overrideSorting) return c->sortingOrder;
            last = c;
        }
    }
    return last ? last->sortingOrder : 0;
}

bool Canvas::CanvasesShow(const Transform* t) {
    bool any = false;
    for (; t; t = t->parent()) {
        if (const Canvas* c = t->gameObject->GetComponent<Canvas>()) {
            if (!c->isActiveAndEnabled()) return false;
            any = true;
        }
    }
    // Something on no canvas at all is not shown either.
    return any;
}

LS_REGISTER(CanvasScaler)
void CanvasScaler::Reflect(TypeBuilder<CanvasScaler>& t) {
    (void)kEnumNames;
    t.LS_FIELD(uiScaleMode)
        .LS_FIELD(scaleFactor)
        .LS_FIELD(referenceResolution)
        .LS_FIELD(matchWidthOrHeight);
}

float CanvasScaler::ComputeScale(float screenWidth, float screenHeight) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    // Keeps zero and negative sizes out of the division and the logarithms.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenWidth <= 0.0f || screenHeight <= 0.0f)
        return 1.0f;
    // For a 1600 x 600 screen and an 800 x 600 reference the logs are 1 and 0; a match of 0.5
    // blends them to 0.5, and 2^0.5 gives a scale of about 1.41.
    const float logWidth = std::log2(screenWidth / referenceResolution.x);
    const float logHeight = std::log2(screenHeight / referenceResolution.y);
    return std::exp2(Mathf::Lerp(logWidth, logHeight, matchWidthOrHeight));
}

LS_REGISTER(CanvasGroup)
void CanvasGroup::Reflect(TypeBuilder<CanvasGroup>& t) {
    t.LS_FIELD(alpha)
        .LS_FIELD(interactable)
        .LS_FIELD(blocksRaycasts)
        .LS_FIELD(ignoreParentGroups);
}

float CanvasGroup::EffectiveAlpha(const GameObject* go) {
    float a = 1.0f;
    ForEachGroup(go, [&](const CanvasGroup* g) {
        // Clamped one by one, so an alpha above 1 cannot make up for a faded parent.
        a *= Mathf::Clamp01(g->alpha);
        return true;
    });
    return a;
}

// Returns the nearest blocker, as the walk ends at the first group that is not interactable.
const CanvasGroup* CanvasGroup::BlockingInteraction(const GameObject* go) {
    const CanvasGroup* blocker = nullptr;
    ForEachGroup(go, [&](const CanvasGroup* g) {
        if (!g->interactable) blocker = g;
        return blocker == nullptr;
    });
    return blocker;
}

bool CanvasGroup::EffectiveInteractable(const GameObject* go) { return BlockingInteraction(go) == nullptr; }

bool CanvasGroup::EffectiveBlocksRaycasts(const GameObject* go) {
    bool blocks = true;
    ForEachGroup(go, [&](const CanvasGroup* g) {
        // The walk goes on only while groups say true, so a single false decides; with no groups
        // the answer is true.
        blocks = g->blocksRaycasts;
        return blocks;
    });
    return blocks;
}

}  // namespace engine
