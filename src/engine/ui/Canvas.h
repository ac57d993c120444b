#pragma once
// The surface UI is drawn on (screen-space overlay: the canvas rect is the screen), its
// scaler, and canvas groups that fade and lock whole panels.
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace engine {

class GameObject;
class Transform;

class Canvas : public Behaviour {
    LS_OBJECT(Canvas, Behaviour)
public:
    // Higher orders draw on top of lower ones (and take pointer hits first).
    int sortingOrder = 0;
    // A nested canvas with this set uses its own sortingOrder instead of its root's.
    bool overrideSorting = false;

    // No canvas above this one.
    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // Screen pixels per canvas unit, from a CanvasScaler on the root canvas (1 without one).
    float scaleFactor() const;

    // The sorting order that applies to something drawn at t (0 when not on a canvas).
    static int SortingOrderAt(const Transform* t);
    // The topmost canvas above (or on) t, or null.
    static Canvas* RootCanvasOf(const Transform* t);
    // True when every canvas from t up to its root is enabled and active: only then is
    // anything at t drawn or hit.
    static bool CanvasesShow(const Transform* t);
};

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

// Scales the canvas so UI authored for one resolution fits the screen.
class CanvasScaler : public Behaviour {
    LS_OBJECT(CanvasScaler, Behaviour)
public:
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;                       // ConstantPixelSize
    Vector2 referenceResolution{800.0f, 600.0f};    // ScaleWithScreenSize
    // 0 scales by the width ratio, 1 by the height ratio, between blends the two (in log
    // space, so a screen twice as wide and half as high keeps scale 1 at 0.5).
    float matchWidthOrHeight = 0.0f;

    float ComputeScale(float screenWidth, float screenHeight) const;
};

// Fades and locks a panel with all it contains. Groups combine up the hierarchy: alphas
// multiply, interactable and blocksRaycasts must hold for every group, and a group with
// ignoreParentGroups stops the walk. Disabled groups do nothing.
class CanvasGroup : public Behaviour {
    LS_OBJECT(CanvasGroup, Behaviour)
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    static float EffectiveAlpha(const GameObject* go);
    static bool EffectiveInteractable(const GameObject* go);
    static bool EffectiveBlocksRaycasts(const GameObject* go);
    // The group (on go or above) that makes go not interactable, or null.
    static const CanvasGroup* BlockingInteraction(const GameObject* go);
};

}  // namespace engine
