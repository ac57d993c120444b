/*
 * Draws the UI canvases as coloured, textured triangles in screen pixels, gathered into batches.
 * The renderer's overlay step runs DrawCanvases, which walks the graphics in draw order, turns
 * each into triangles and queues them; a change of texture or clip sends the waiting batch first.
 * The frame then stays open, so later drawing can join through uidraw::Draw until the frame ends.
 * One Drawer, registered with World, holds the batch, the clip and the OpenGL objects, while
 * AppendQuad and AppendFill only compute vertices and need no window.
 */
#include "engine/render/UiDraw.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/loop/World.h"
#include "engine/platform/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/DriverAllocations.h"
#include "engine/render/Font.h"
#include "engine/render/Gl.h"
#include "engine/render/GlProgram.h"
#include "engine/render/Gui.h"
#include "engine/render/NoticeToast.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Positions are pixels from the bottom-left corner, y up. On a screen 800 wide, x = 200 becomes
// 200 / 800 * 2 - 1 = -0.5.
const char* const kUiVertex = R"(
in vec2 aPos;
in vec2 aUV;
in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Plain coloured shapes use this shader too: they sample the white texture, which leaves the
// vertex colour unchanged.
const char* const kUiFragment = R"(
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    fragColor = texture(uTex, vUV) * vColor;
}
)";

// GPU side and per-frame state of the UI drawing.
struct Drawer final : EngineSystem {
    gl::Program program;
    unsigned vao = 0, vbo = 0;
    // The context that the program, vao and vbo belong to; under another one their names mean
    // nothing.
    unsigned generation = 0;
    // Remembers a failed build so that it is tried, and logged, once per context rather than at
    // every flush.
    bool failed = false;
    // Set by DrawCanvases and cleared at both ends of the frame. Triangles flushed while it is
    // false are dropped.
    bool frameOpen = false;
    int drawCalls = 0;
    int lastDrawCalls = 0;
    std::vector<UiVertex> pending;
    // Not owned: it must live until the batch is flushed. Null stands for plain white.
    const Texture* pendingTexture = nullptr;
    bool clipping = false;
    Rect clip;

    void BeginFrame() override {
        frameOpen = false;
        GUI::ResetState();
    }
    void EndOfFrame() override {
        frameOpen = false;
        Fonts::Tick();
    }

    bool EnsureGpu() {
        if (generation == gl::Generation() && program.ok()) return true;
        if (failed && generation == gl::Generation()) return false;
        // Noted before the build, so a failure counts against this context only. Old vao and vbo
        // names are overwritten without deleting, as they went with their context.
        generation = gl::Generation();
        std::string error;
        if (!program.Build("ui", kUiVertex, kUiFragment, "aPos,aUV,aColor", Window::IsGles(), &error)) {
            Log::Error("UI drawing: " + error);
            failed = true;
            return false;
        }
        failed = false;
        gl::GenVertexArrays(1, &vao);
        gl::GenBuffers(1, &vbo);
        return true;
    }

    void Release() {
        if (gl::Loaded() && generation == gl::Generation()) {
            program.Release();
            if (vao) gl::DeleteVertexArrays(1, &vao);
            if (vbo) gl::DeleteBuffers(1, &vbo);
        }
        vao = vbo = 0;
        generation = 0;
    }

    void Flush() {
        if (pending.empty()) return;
        // What cannot be drawn is thrown away; kept, it would pile up and appear in a later frame.
        if (!frameOpen || !EnsureGpu()) {
            pending.clear();
            return;
        }
        program.Use();
        gl::Uniform2f(program.Loc("uScreen"), float(Screen::width), float(Screen::height));
        gl::Uniform1i(program.Loc("uTex"), 0);
        gl::ActiveTexture(GL_TEXTURE0);
        (pendingTexture ? pendingTexture : Texture::White())->BindId();
        gl::BindVertexArray(vao);
        gl::BindBuffer(GL_ARRAY_BUFFER, vbo);
        gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(pending.size() * sizeof(UiVertex)), pending.data(), GL_STREAM_DRAW);
        const GLsizei stride = sizeof(UiVertex);
        // Floats per attribute, in the order of the names given to Build, which puts them at byte
        // offsets 0, 8 and 16. UiVertex must keep that layout: position, uv, colour.
        const int sizes[3] = {2, 2, 4};
        std::size_t offset = 0;
        for (GLuint i = 0; i < 3; ++i) {
            gl::EnableVertexAttribArray(i);
            gl::VertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
            offset += std::size_t(sizes[i]) * sizeof(float);
        }
        {
            // The software driver builds code for each new state combination at its first draw.
            detail::DriverAllocations shaderVariants;
            gl::DrawArrays(GL_TRIANGLES, 0, GLsizei(pending.size()));
        }
        ++drawCalls;
        pending.clear();
    }

    void Queue(const std::vector<UiVertex>& triangles, const Texture* texture) {
        if (triangles.empty()) return;
        // Flush draws with pendingTexture, so it must run before the new one is stored. Textures
        // A, A, B, A make three batches, because merging the last A with the first two would
        // change what covers what.
        if (texture != pendingTexture) Flush();
        pendingTexture = texture;
        pending.insert(pending.end(), triangles.begin(), triangles.end());
    }

    void SetClip(bool on, const Rect& r) {
        // Two calls that both turn clipping off are equal whatever their rects, so no batch is
        // broken for them.
        if (on == clipping && (!on || r == clip)) return;
        // The waiting triangles belong to the old clip and must be drawn before the scissor
        // changes.
        Flush();
        clipping = on;
        clip = r;
        if (!on) {
            gl::Disable(GL_SCISSOR_TEST);
            return;
        }
        // Rounded outwards so that partly covered pixels are kept: 10.4 to 20.2 becomes 10 to 21,
        // a width of 11.
        const int x0 = int(std::floor(r.xMin())), y0 = int(std::floor(r.yMin()));
        const int x1 = int(std::ceil(r.xMax())), y1 = int(std::ceil(r.yMax()));
        gl::Enable(GL_SCISSOR_TEST);
        // OpenGL rejects a negative scissor size, hence the max with 0.
        gl::Scissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
    }

    void DrawCanvases();
};

Drawer* drawer = nullptr;

Rect UnitRect() { return {0, 0, 1, 1}; }

// The rect a picture keeps its own proportions in, centred inside `r`.
Rect FitAspect(const Rect& r, const Texture* tex) {
    // Also keeps the divisions below from meeting a zero height or aspect.
    if (!tex || tex->width() <= 0 || tex->height() <= 0 || r.width <= 0 || r.height <= 0) return r;
    const float aspect = float(tex->width()) / float(tex->height());
    if (r.width / r.height > aspect) {
        // The rect is wider than the picture: a square picture in a 200 x 100 rect gets w = 100
        // and 50 free on either side.
        const float w = r.height * aspect;
        return {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
    }
    const float h = r.width / aspect;
    return {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
}

// The intersection of every enabled RectMask2D's rect on and above t; false when none.
bool ClipFor(const Transform* t, Rect& out) {
    bool any = false;
    for (; t; t = t->parent()) {
        for (const RectMask2D* m : t->gameObject->GetComponents<RectMask2D>()) {
            if (!m->isActiveAndEnabled()) continue;
            const Rect r = ComputeUIFrame(t).screenRect();
            if (!any) {
                out = r;
                any = true;
            } else {
                // Masks that do not overlap give a far edge below the near one. Further masks can
                // only shrink the result, and DrawCanvases skips a graphic whose clip has no size.
                out = Rect::MinMaxRect(std::max(out.xMin(), r.xMin()), std::max(out.yMin(), r.yMin()),
                                       std::min(out.xMax(), r.xMax()), std::min(out.yMax(), r.yMax()));
            }
        }
    }
    return any;
}

void DrawText(Drawer& d, const Text& text, const Rect& r, float scale, Color c) {
    if (text.text.empty()) return;
    // The scale goes into the font size, so glyphs are made at their final size rather than
    // stretched. Wrapping uses the screen width for the same reason.
    const int px = int(std::lround(float(text.fontSize) * scale));
    if (px < 1) return;
    TTF_Font* font = Fonts::Get(text.font, px, text.fontStyle);
    if (!font) return;
    const std::vector<std::string> lines = WrapText(font, text.text, int(std::lround(r.width)));
    const float skip = float(Fonts::LineSkip(font)) * text.lineSpacing;
    // The last line counts its full height instead of a skip: three lines with skip 20 and height
    // 18 take 58.
    const float block = skip * float(lines.size() - 1) + float(Fonts::Height(font));
    // Relies on the nine alignments being numbered row by row: 5 gives column 2 and row 1, right
    // and middle.
    const int a = int(text.alignment);
    const int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    float top = r.yMax();
    // With r.y = 0, height 100 and block 58, top is 79 and the block ends at 21, leaving 21 above
    // and below.
    if (row == 1) top = r.y + (r.height + block) * 0.5f;
    if (row == 2) top = r.yMin() + block;
    std::vector<UiVertex> quad;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Texture* tex = Fonts::Line(text.font, px, text.fontStyle, lines[i], c);
        // The line still takes up its row, because y is worked out from i.
        if (!tex) continue;
        const float w = float(tex->width()), h = float(tex->height());
        float x = r.xMin();
        if (column == 1) x = r.x + (r.width - w) * 0.5f;
        if (column == 2) x = r.xMax() - w;
        // Whole pixels keep the glyphs as sharp as they were drawn.
        const float y = std::round(top - float(i) * skip - h);
        quad.clear();
        // The colour was already given to Fonts::Line, so the vertices carry white and only the
        // alpha.
        AppendQuad({std::round(x), y, w, h}, UnitRect(), Color(1, 1, 1, c.a), quad);
        d.Queue(quad, tex);
    }
}

void Drawer::DrawCanvases() {
    frameOpen = true;
    drawCalls = 0;
    clipping = false;
    // Called directly because SetClip(false) does nothing when clipping is already false, whatever
    // scissor state earlier drawing left behind.
    gl::Disable(GL_SCISSOR_TEST);
    std::vector<UiVertex> tris;
    for (Graphic* g : UIRaycaster::DrawOrder()) {
        const RectTransform* rt = g->rectTransform();
        if (!rt) continue;
        const UIFrame frame = ComputeUIFrame(rt);
        const Rect r = frame.screenRect();
        const Color c = g->DrawColor();
        // Skipped ahead of SetClip, so a graphic that shows nothing does not break the batch.
        if (r.width <= 0 || r.height <= 0 || c.a <= 0.0f) continue;
        Rect clipRect;
        const bool clipped = ClipFor(rt, clipRect);
        if (clipped && (clipRect.width <= 0 || clipRect.height <= 0)) continue;
        SetClip(clipped, clipRect);
        tris.clear();
        if (auto* image = dynamic_cast<Image*>(g)) {
            const Texture* tex = image->sprite.empty() ? nullptr : Texture::Find(image->sprite);
            const Rect place = image->preserveAspect ? FitAspect(r, tex) : r;
            // Sliced and tiled sprites draw stretched: our sprites carry no border data.
            if (image->imageType == Image::Type::Filled)
                AppendFill(place, UnitRect(), image->fillMethod, image->fillOrigin, image->fillClockwise,
                           image->fillAmount(), c, tris);
            else
                AppendQuad(place, UnitRect(), c, tris);
            Queue(tris, tex);
        } else if (auto* raw = dynamic_cast<RawImage*>(g)) {
            AppendQuad(r, UnitRect(), c, tris);
            Queue(tris, raw->texture.empty() ? nullptr : Texture::Find(raw->texture));
        } else if (auto* text = dynamic_cast<Text*>(g)) {
            // A mirrored canvas has a negative scale, which would otherwise give a font size below
            // 1 and no text.
            DrawText(*this, *text, r, std::abs(frame.scale.y), c);
        }
    }
    // Lifts the last graphic's mask so that it does not cut the notices.
    SetClip(false, {});
    // Notices for the player go over every canvas of every scene.
    NoticeToast::Draw();
    // Flushed before the count is copied, so the last batch is included. frameOpen stays true for
    // drawing that follows.
    Flush();
    lastDrawCalls = drawCalls;
}

// Where a ray from p (inside the unit square) at `degrees` leaves the square.
Vector2 EdgePoint(Vector2 p, float degrees) {
    const float rad = degrees * Mathf::Deg2Rad;
    const Vector2 dir{std::cos(rad), std::sin(rad)};
    // Takes the nearest side ahead of the ray. From the centre at 45 degrees both sides are about
    // 0.707 away, which gives the corner (1, 1).
    float t = 1e9f;
    // A ray almost parallel to a side does not meet it in range, and dividing by its tiny
    // component would give a useless distance.
    constexpr float eps = 1e-6f;
    if (dir.x > eps) t = std::min(t, (1.0f - p.x) / dir.x);
    if (dir.x < -eps) t = std::min(t, -p.x / dir.x);
    if (dir.y > eps) t = std::min(t, (1.0f - p.y) / dir.y);
    if (dir.y < -eps) t = std::min(t, -p.y / dir.y);
    return {Mathf::Clamp01(p.x + dir.x * t), Mathf::Clamp01(p.y + dir.y * t)};
}

}  // namespace

// Two triangles sharing the diagonal from a to e. v rises with y, which fits the bottom-first rows
// uploaded by Texture::BindId.
void AppendQuad(const Rect& r, const Rect& uv, Color c, std::vector<UiVertex>& out) {
    const float x0 = r.xMin(), x1 = r.xMax(), y0 = r.yMin(), y1 = r.yMax();
    const float u0 = uv.x, u1 = uv.x + uv.width, v0 = uv.y, v1 = uv.y + uv.height;
    const UiVertex a{x0, y0, u0, v0, c.r, c.g, c.b, c.a}, b{x1, y0, u1, v0, c.r, c.g, c.b, c.a};
    const UiVertex e{x1, y1, u1, v1, c.r, c.g, c.b, c.a}, f{x0, y1, u0, v1, c.r, c.g, c.b, c.a};
    out.insert(out.end(), {a, b, e, a, e, f});
}

void AppendFill(const Rect& rect, const Rect& uv, Image::FillMethod method, int origin, bool clockwise, float amount,
                Color c, std::vector<UiVertex>& out) {
    amount = Mathf::Clamp01(amount);
    if (amount <= 0.0f) return;
    // The origin indexes the four-entry tables below.
    origin = std::clamp(origin, 0, 3);
    // Maps a unit-square point to position and uv alike, so a partial fill uncovers the picture
    // instead of squeezing it.
    auto corner = [&](Vector2 n) {
        return UiVertex{rect.x + n.x * rect.width, rect.y + n.y * rect.height, uv.x + n.x * uv.width,
                        uv.y + n.y * uv.height, c.r, c.g, c.b, c.a};
    };
    if (method == Image::FillMethod::Horizontal || method == Image::FillMethod::Vertical) {
        const bool horizontal = method == Image::FillMethod::Horizontal;
        // Origin 1 fills from the right (or top) edge.
        const float lo = origin == 1 ? 1.0f - amount : 0.0f, hi = origin == 1 ? 1.0f : amount;
        // With amount 0.25, origin 1 spans 0.75 to 1 along the fill axis; the other origins span 0
        // to 0.25. The other axis is covered in full.
        const Vector2 a = horizontal ? Vector2(lo, 0) : Vector2(0, lo), b = horizontal ? Vector2(hi, 1) : Vector2(1, hi);
        const UiVertex v00 = corner(a), v11 = corner(b), v10 = corner({b.x, a.y}), v01 = corner({a.x, b.y});
        out.insert(out.end(), {v00, v10, v11, v00, v11, v01});
        return;
    }
    // Radial: a fan about a pivot, in the rect's own unit square, from a start direction.
    Vector2 pivot{0.5f, 0.5f};
    float start = 0.0f, sweep = 0.0f;
    if (method == Image::FillMethod::Radial360) {
        const float dirs[4] = {-90.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
        start = dirs[origin];
        sweep = 360.0f;
    } else if (method == Image::FillMethod::Radial180) {
        const Vector2 pivots[4] = {{0.5f, 0}, {1, 0.5f}, {0.5f, 1}, {0, 0.5f}};
        const float inward[4] = {90.0f, 180.0f, 270.0f, 0.0f};
        pivot = pivots[origin];
        // The sweep starts along the pivot's own edge. Origin 0 clockwise starts at 90 + 90 = 180,
        // pointing left, and turns through up to 0, pointing right.
        start = inward[origin] + (clockwise ? 90.0f : -90.0f);
        sweep = 180.0f;
    } else {
        const Vector2 pivots[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        const float diagonal[4] = {45.0f, -45.0f, -135.0f, 135.0f};
        pivot = pivots[origin];
        // The diagonal points from the corner into the rect, and half the sweep lies on each side
        // of it. Origin 0 clockwise runs from 90 down to 0.
        start = diagonal[origin] + (clockwise ? 45.0f : -45.0f);
        sweep = 90.0f;
    }
    // Clockwise on screen (y up) turns the angle down.
    const float end = start + (clockwise ? -sweep : sweep) * amount;
    std::vector<float> angles{start, end};
    const float lo = std::min(start, end), hi = std::max(start, end);
    // The fan's outline bends at the square's corners, so each corner passed is a point of it.
    for (Vector2 k : {Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1)}) {
        const Vector2 d = k - pivot;
        // In a corner fill the pivot is itself a corner and has no direction from itself.
        if (d.sqrMagnitude() < 1e-8f) continue;
        const float a = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
        // atan2 answers within -180..180, but sweeps run from as low as -450 to as high as 540, so
        // each corner is tried on neighbouring turns too.
        for (int turn = -2; turn <= 2; ++turn) {
            const float at = a + 360.0f * float(turn);
            // The margin leaves out a corner lying on either end, which would add a triangle with
            // no area.
            if (at > lo + 1e-4f && at < hi - 1e-4f) angles.push_back(at);
        }
    }
    if (clockwise) std::sort(angles.begin(), angles.end(), std::greater<float>());
    else std::sort(angles.begin(), angles.end());
    // Each pair of neighbouring angles bounds one triangle. A clockwise Radial360 from the top
    // with amount 0.25 has 90, 45 and 0: two triangles that fill the upper right quarter.
    const UiVertex centre = corner(pivot);
    for (std::size_t i = 0; i + 1 < angles.size(); ++i)
        out.insert(out.end(), {centre, corner(EdgePoint(pivot, angles[i])), corner(EdgePoint(pivot, angles[i + 1]))});
}

void UiDrawer::Install() {
    if (!drawer) {
        drawer = new Drawer();
        World::Get().AddSystem(drawer, SystemSlot::UiDrawing);
    }
    // Set every time: the renderer forgets its overlay when it is uninstalled.
    Renderer::SetOverlayDrawer([] {
        if (drawer) drawer->DrawCanvases();
    });
}

void UiDrawer::Uninstall() {
    if (!drawer) return;
    // Taken away first, so the renderer holds no callback into a drawer being torn down.
    if (Renderer::installed()) Renderer::SetOverlayDrawer({});
    // World keeps the raw pointer, so it must let go before the delete.
    World::Get().RemoveSystem(drawer);
    drawer->Release();
    delete drawer;
    drawer = nullptr;
    Fonts::Clear();
}

bool UiDrawer::installed() { return drawer != nullptr; }
int UiDrawer::drawCalls() { return drawer ? drawer->lastDrawCalls : 0; }

namespace uidraw {

bool FrameOpen() { return drawer && drawer->frameOpen; }

// Triangles given while no frame is open are dropped without an error.
void Draw(const std::vector<UiVertex>& triangles, const Texture* texture) {
    if (FrameOpen()) drawer->Queue(triangles, texture);
}

void Flush() {
    if (!drawer) return;
    drawer->Flush();
    // DrawCanvases stored its count before these batches were drawn, so the total is stored again.
    drawer->lastDrawCalls = drawer->drawCalls;
}

}  // namespace uidraw

}  // namespace engine
