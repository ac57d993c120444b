/*
 * Works out the colour a graphic draws with, runs its colour fades and decides whether a screen
 * point hits it. A fade starts in CrossFadeColor, which puts the graphic on a list shared by all
 * graphics; AdvanceAllFades then steps the listed ones and drops those that landed, were stopped
 * or died. DrawColor only reads the fade's present value, so drawing never moves a fade on. Hit
 * tests walk from the graphic up its parents, asking filters and canvas groups on the way.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/reflect/Register.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

namespace {

// Filled in during static initialisation. Each list of names must stay in the order its enum
// declares the values, so a new enumerator needs its name at the same place here.
const bool kEnumNames = [] {
    TypeRegistry::AddEnum(typeid(Image::Type), {"Simple", "Sliced", "Tiled", "Filled"});
    TypeRegistry::AddEnum(typeid(Image::FillMethod), {"Horizontal", "Vertical", "Radial90", "Radial180", "Radial360"});
    TypeRegistry::AddEnum(typeid(TextAnchor), {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                               "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"});
    TypeRegistry::AddEnum(typeid(FontStyle), {"Normal", "Bold", "Italic", "BoldAndItalic"});
    return true;
}();

// Graphics with a fade under way; the UI system advances them once a frame.
std::vector<Ref<Graphic>>& Fading() {
    // A local static is built on first use, so the list exists whichever file's statics are
    // initialised first.
    static std::vector<Ref<Graphic>> list;
    return list;
}

}  // namespace

LS_REGISTER(Graphic)
void Graphic::Reflect(TypeBuilder<Graphic>& t) {
    (void)kEnumNames;
    t.LS_FIELD(color).LS_FIELD(raycastTarget);
}

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(transform); }
Canvas* Graphic::canvas() const { return Canvas::RootCanvasOf(transform); }

Color Graphic::DrawColor() const {
    // The alphas multiply: color at 0.8, a fade at 0.5 and groups at 0.5 give 0.2 when no tint
    // applies.
    Color c = color * fade_;
    // A disabled or inactive selectable leaves the graphic untinted.
    if (const Selectable* s = tintSource_.get(); s && s->isActiveAndEnabled()) c = c * s->TintColor();
    c.a *= CanvasGroup::EffectiveAlpha(gameObject);
    return c;
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    // Aims at the fade's present red, green and blue, so a colour fade still under way stops at
    // the hue it has reached.
    CrossFadeColor(Color(fade_.r, fade_.g, fade_.b, alpha), duration, ignoreTimeScale, true);
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha) {
    // Without useAlpha the alpha is held at its present value, even in the middle of an alpha
    // fade.
    if (!useAlpha) target.a = fade_.a;
    // Nothing runs on an inactive object, so the fade lands at once there.
    if (duration <= 0.0f || !gameObject->activeInHierarchy()) {
        fade_ = target;
        fading_ = false;
        return;
    }
    // Starting from the present value lets a new fade take over a running one without a jump.
    fadeFrom_ = fade_;
    fadeTo_ = target;
    fadeDuration_ = duration;
    fadeElapsed_ = 0.0f;
    fadeUnscaled_ = ignoreTimeScale;
    if (!fading_) Fading().emplace_back(this);
    fading_ = true;
}

void Graphic::AdvanceFade(float scaledDelta, float unscaledDelta) {
    if (!fading_) return;
    // With the time scale at 0 a scaled fade stands still while an unscaled one goes on.
    fadeElapsed_ += fadeUnscaled_ ? unscaledDelta : scaledDelta;
    // The duration is above 0 here, as CrossFadeColor lands shorter fades itself. 0.2 s into a 0.5
    // s fade gives 0.4; the clamp makes a long last frame land exactly on the target.
    const float t = Mathf::Clamp01(fadeElapsed_ / fadeDuration_);
    fade_ = Color::Lerp(fadeFrom_, fadeTo_, t);
    if (t >= 1.0f) fading_ = false;
}

void Graphic::AdvanceAllFades(float scaledDelta, float unscaledDelta) {
    auto& list = Fading();
    // Copy: nothing here calls game code, but a dead entry is dropped as we go.
    std::vector<Ref<Graphic>> current = list;
    for (Ref<Graphic>& r : current)
        if (Graphic* g = r.get()) g->AdvanceFade(scaledDelta, unscaledDelta);
    std::erase_if(list, [](const Ref<Graphic>& r) { return !r || !r->fading_; });
}

// fade_ is left alone, so the graphic comes back with the colour it had reached.
void Graphic::OnDisable() { fading_ = false; }

void Graphic::SetTintSource(Selectable* s) { tintSource_ = s; }
Selectable* Graphic::tintSource() const { return tintSource_.get(); }

bool Graphic::RaycastAccepts(Vector2 screenPoint) const {
    const RectTransform* rt = rectTransform();
    // The rect is tested first, which spares the walk up the parents for points outside it.
    if (!rt || !ComputeUIFrame(rt).screenRect().Contains(screenPoint)) return false;
    bool groupsIgnored = false;  // a group with ignoreParentGroups was passed
    for (const Transform* t = transform; t; t = t->parent()) {
        bool stop = false;
        for (Component* c : t->gameObject->components()) {
            if (c->destroyPending()) continue;
            // Only noted here, so that the remaining filters and groups on the canvas's own object
            // are still asked before the walk ends.
            if (auto* cv = dynamic_cast<Canvas*>(c); cv && cv->overrideSorting) stop = true;
            if (auto* filter = dynamic_cast<IRaycastFilter*>(c)) {
                if (c->isActiveAndEnabled() && !filter->IsRaycastLocationValid(screenPoint)) return false;
            }
            if (auto* group = dynamic_cast<CanvasGroup*>(c); group && group->enabled() && !groupsIgnored) {
                // A group's own blocksRaycasts counts before its ignoreParentGroups takes effect.
                // After that, groups further up are skipped but filters are not: a RectMask2D
                // above still clips.
                if (!group->blocksRaycasts) return false;
                if (group->ignoreParentGroups) groupsIgnored = true;
            }
        }
        // A nested canvas that sorts on its own also stands on its own for filters and groups.
        if (stop) break;
    }
    return true;
}

LS_REGISTER(Image)
void Image::Reflect(TypeBuilder<Image>& t) {
    // fillAmount_ is registered by member under its public name, which bypasses the clamp in
    // SetFillAmount.
    t.LS_FIELD(sprite)
        .LS_FIELD(imageType)
        .LS_FIELD(fillMethod)
        .LS_FIELD(fillOrigin)
        .field<&Image::fillAmount_>("fillAmount")
        .LS_FIELD(fillClockwise)
        .LS_FIELD(preserveAspect);
}

// A scene file may hold any number; the fill is always read within 0..1.
float Image::fillAmount() const { return Mathf::Clamp01(fillAmount_); }
void Image::SetFillAmount(float amount) { fillAmount_ = Mathf::Clamp01(amount); }

LS_REGISTER(Text)
void Text::Reflect(TypeBuilder<Text>& t) {
    t.LS_FIELD(text)
        .LS_FIELD(font)
        .LS_FIELD(fontSize)
        .LS_FIELD(fontStyle)
        .LS_FIELD(alignment)
        .LS_FIELD(lineSpacing);
}

LS_REGISTER(RawImage)
void RawImage::Reflect(TypeBuilder<RawImage>& t) { t.LS_FIELD(texture); }

LS_REGISTER(RectMask2D)
void RectMask2D::Reflect(TypeBuilder<RectMask2D>&) {}

bool RectMask2D::IsRaycastLocationValid(Vector2 screenPoint) {
    const auto* rt = dynamic_cast<const RectTransform*>(transform);
    // A mask on a plain transform has no rect to clip to and refuses nothing.
    return !rt || rt->ScreenRect().Contains(screenPoint);
}

}  // namespace engine
