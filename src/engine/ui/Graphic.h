#pragma once
// Things drawn on a canvas: images, texts, raw textures. Each can take pointer hits
// (raycastTarget); components implementing IRaycastFilter on it or above it can refuse a hit
// at a point.
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

class Canvas;
class RectTransform;
class Selectable;

// Asked by the raycaster for every graphic under a point, on the graphic's object and each of
// its parents; one "no" drops the hit. A Behaviour that is disabled is not asked.
class IRaycastFilter {
public:
    virtual ~IRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(Vector2 screenPoint) = 0;
};

class Graphic : public Behaviour {
    LS_OBJECT(Graphic, Behaviour)
public:
    Color color = Color::white;
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    Canvas* canvas() const;

    // The colour the renderer uses: color, times the fade colour, times the tint of the
    // selectable that targets this graphic, with the canvas groups' alpha.
    Color DrawColor() const;

    // Fades of the colour that multiplies `color` (the common engine keeps it on the canvas
    // renderer). Scaled time unless ignoreTimeScale; a duration of 0 applies at once. A fade
    // stops where it is when the graphic is disabled.
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha);
    Color fadeColor() const { return fade_; }
    float fadeAlpha() const { return fade_.a; }
    void SetFadeAlpha(float a) { fade_.a = a; }
    bool isFading() const { return fading_; }

    // True when the point is on this graphic's screen rect and no filter on it or above it
    // refuses, and no canvas group on the way blocks raycasts.
    bool RaycastAccepts(Vector2 screenPoint) const;

    void OnDisable() override;

    // Internal: the UI system advances fades; selectables register as the tint source.
    void AdvanceFade(float scaledDelta, float unscaledDelta);
    static void AdvanceAllFades(float scaledDelta, float unscaledDelta);
    void SetTintSource(Selectable* s);
    Selectable* tintSource() const;

protected:
    Color fade_ = Color::white;
    bool fading_ = false;
    Color fadeFrom_ = Color::white;
    Color fadeTo_ = Color::white;
    float fadeDuration_ = 0.0f;
    float fadeElapsed_ = 0.0f;
    bool fadeUnscaled_ = false;
    Ref<Selectable> tintSource_;
};

class Image : public Graphic {
    LS_OBJECT(Image, Graphic)
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // fillOrigin for Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; radial fills:
    // 0 bottom, 1 right, 2 top, 3 left (Radial90: the corner, counting from bottom-left).

    std::string sprite;  // asset name; empty draws a plain rectangle of the colour
    // "type" in the common engine; that name is taken by every object's type description.
    Type imageType = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const;
    void SetFillAmount(float amount);

private:
    float fillAmount_ = 1.0f;
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                        LowerLeft, LowerCenter, LowerRight };
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

class Text : public Graphic {
    LS_OBJECT(Text, Graphic)
public:
    Text() { color = Color(50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f, 1.0f); }

    std::string text;
    std::string font;  // a font name; empty is the default font
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;
};

// A texture drawn as is, no sprite borders or fills.
class RawImage : public Graphic {
    LS_OBJECT(RawImage, Graphic)
public:
    std::string texture;
};

// Clips what is below it to its rect: the renderer cuts drawing there and pointer hits
// outside it do not reach its children (scroll views).
class RectMask2D : public Behaviour, public IRaycastFilter {
    LS_OBJECT(RectMask2D, Behaviour)
public:
    bool IsRaycastLocationValid(Vector2 screenPoint) override;
};

}  // namespace engine
