// The frame's rendering: simulation of particles and trails, culling and visibility
// messages, then (with a window) the cameras, their filters, the UI overlay and OnGUI.
#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/loop/Time.h"
#include "engine/loop/World.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/Register.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraFilters.h"
#include "engine/render/DriverAllocations.h"
#include "engine/render/Gl.h"
#include "engine/render/GlProgram.h"
#include "engine/render/Light.h"
#include "engine/render/Png.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"

namespace engine {

LS_REGISTER(Renderer)
void Renderer::Reflect(TypeBuilder<Renderer>& t) { t.LS_FIELD(material); }

namespace {

std::vector<Renderer*>& renderers() {
    static std::vector<Renderer*> v;
    return v;
}
// Objects whose renderer stopped while visible: they hear OnBecameInvisible at the next draw.
std::vector<Ref<GameObject>>& pendingInvisible() {
    static std::vector<Ref<GameObject>> v;
    return v;
}

// An offscreen picture with depth: the whole frame, or one filtered camera.
struct Target {
    unsigned fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;

    bool Ensure(int w, int h) {
        if (fbo && w == width && h == height) return true;
        Release();
        width = w;
        height = h;
        gl::GenTextures(1, &color);
        gl::BindTexture(GL_TEXTURE_2D, color);
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl::GenRenderbuffers(1, &depth);
        gl::BindRenderbuffer(GL_RENDERBUFFER, depth);
        gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        gl::GenFramebuffers(1, &fbo);
        gl::BindFramebuffer(GL_FRAMEBUFFER, fbo);
        gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        const bool ok = gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        if (!ok) {
            Log::Error("Renderer: cannot make a " + std::to_string(w) + "x" + std::to_string(h) + " drawing target");
            Release();
        }
        return ok;
    }
    void Release() {
        if (fbo) gl::DeleteFramebuffers(1, &fbo);
        if (color) gl::DeleteTextures(1, &color);
        if (depth) gl::DeleteRenderbuffers(1, &depth);
        fbo = color = depth = 0;
        width = height = 0;
    }
    void Forget() { *this = Target{}; }
};

// The software driver builds and caches code for each new combination of state at the
// first draw that uses it.
void DrawIndexed(int count, int instances) {
    detail::DriverAllocations shaderVariants;
    gl::DrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr, instances);
}
void DrawFullScreenTriangle() {
    detail::DriverAllocations shaderVariants;
    gl::DrawArrays(GL_TRIANGLES, 0, 3);
}

constexpr int kFloatsPerVertex = 12;
// Screen size (pixels across the bounding box) below which round shapes go coarse.
constexpr float kCoarseBelowPixels = 48.0f;  // position 3, normal 3, uv 2, colour 4

void SetLayout() {
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    const int sizes[4] = {3, 3, 2, 4};
    std::size_t offset = 0;
    for (GLuint i = 0; i < 4; ++i) {
        gl::EnableVertexAttribArray(i);
        gl::VertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
        offset += std::size_t(sizes[i]) * sizeof(float);
    }
}

// Per-instance data, attributes 4..13: model matrix (4 columns), normal matrix (3 columns),
// colour, emission with the unlit flag in w, uv scale and offset.
constexpr int kFloatsPerInstance = 16 + 9 + 4 + 4 + 4;

void SetInstanceLayout() {
    const GLsizei stride = kFloatsPerInstance * sizeof(float);
    const int sizes[10] = {4, 4, 4, 4, 3, 3, 3, 4, 4, 4};
    std::size_t offset = 0;
    for (GLuint i = 0; i < 10; ++i) {
        gl::EnableVertexAttribArray(4 + i);
        gl::VertexAttribPointer(4 + i, sizes[i], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
        gl::VertexAttribDivisor(4 + i, 1);
        offset += std::size_t(sizes[i]) * sizeof(float);
    }
}

// The rotation-and-scale part of a world matrix, inverted and transposed, for normals.
void NormalMatrix(const Matrix4x4& w, float out[9]) {
    const Matrix4x4 inv = w.inverse();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) out[c * 3 + r] = inv(c, r);
}

void AppendInstance(std::vector<float>& out, const Matrix4x4& model, bool identity, const Material& m) {
    out.insert(out.end(), model.m, model.m + 16);
    float nm[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    if (!identity) NormalMatrix(model, nm);
    out.insert(out.end(), nm, nm + 9);
    out.insert(out.end(), {m.color.r, m.color.g, m.color.b, m.color.a});
    out.insert(out.end(), {m.emission.r, m.emission.g, m.emission.b, m.unlit ? 1.0f : 0.0f});
    out.insert(out.end(), {m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x, m.mainTextureOffset.y});
}

// The fog of the scene as the lit shader's terms: kept = clamp(base + slope * d) *
// exp(-(density * d + density2 * d * d)).
struct FogTerms {
    float base = 1, slope = 0, density = 0, density2 = 0;
};

FogTerms FogTermsNow() {
    FogTerms t;
    if (!RenderSettings::fog) return t;
    const float d = RenderSettings::fogDensity;
    switch (RenderSettings::fogMode) {
        case FogMode::Linear: {
            const float start = RenderSettings::fogStartDistance, end = RenderSettings::fogEndDistance;
            const float span = std::max(end - start, 0.0001f);
            t.base = end / span;
            t.slope = -1.0f / span;
            break;
        }
        case FogMode::Exponential: t.density = d; break;
        case FogMode::ExponentialSquared: t.density2 = d * d; break;
    }
    return t;
}

std::vector<float> Interleave(const Mesh& m) {
    std::vector<float> v;
    v.reserve(m.vertices.size() * kFloatsPerVertex);
    for (std::size_t i = 0; i < m.vertices.size(); ++i) {
        const Vector3 p = m.vertices[i];
        const Vector3 n = i < m.normals.size() ? m.normals[i] : Vector3::up;
        const Vector2 t = i < m.uv.size() ? m.uv[i] : Vector2::zero;
        const Color c = i < m.colors.size() ? m.colors[i] : Color::white;
        v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z, t.x, t.y, c.r, c.g, c.b, c.a});
    }
    return v;
}

void Upload(const Mesh& m) {
    Mesh::Gpu& g = m.gpu;
    if (g.uploaded && g.generation == gl::Generation() && g.version == m.version()) return;
    if (!g.uploaded || g.generation != gl::Generation()) {
        g = Mesh::Gpu{};
        gl::GenVertexArrays(1, &g.vao);
        gl::GenBuffers(1, &g.vbo);
        gl::GenBuffers(1, &g.ebo);
        g.generation = gl::Generation();
        g.uploaded = true;
    }
    const std::vector<float> v = Interleave(m);
    gl::BindVertexArray(g.vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, g.vbo);
    gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m.triangles.size() * sizeof(uint32_t)), m.triangles.data(),
                   GL_STATIC_DRAW);
    SetLayout();
    g.indexCount = int(m.triangles.size());
    g.version = m.version();
}

}  // namespace

class RenderSystem final : public EngineSystem {
public:
    void Render() override;
    void ReleaseGpu();

    // True when some view of the last frame sees the renderer as it stands now.
    bool SeenByLastViews(const Renderer& r) const;

    int drawCalls = 0;
    long triangles = 0;
    bool frameDrawn = false;
    // The last frame, and its views kept for the renderers left to be worked out when asked.
    uint32_t serial = 0;
    struct View {
        Camera::ViewVolume volume;
        int cullingMask;
    };
    std::vector<View> views;
    std::function<void()> overlay;
    Target frame;
    static inline float resolutionScale_ = 1.0f;

private:
    struct Item {
        Renderer* renderer;
        const Mesh* mesh;  // null for geometry built per camera
        float distance;
    };
    bool EnsureGpu();
    void DrawCamera(Camera& cam, const Rect& px, std::vector<Item>& items);
    // The steps of DrawCamera, in order.
    bool PlanFilters(const Camera& cam, const RgbFilter*& tintOnly) const;
    bool BindCameraTarget(const Camera& cam, const Rect& px, bool filtered);
    void ClearCamera(const Camera& cam);
    std::size_t OrderItems(const Camera& cam, const Rect& px, std::vector<Item>& items);
    void UseLitProgram(const Camera& cam);
    void DrawItems(const Camera& cam, const std::vector<Item>& items, std::size_t opaque);
    void DrawSky(const Camera& cam);
    void DrawMeshes(const Item* first, std::size_t count);
    void DrawBuilt(const Item& it, const Camera& cam);
    void SetMaterialState(const Material& m);
    void ApplyFilters(Camera& cam, const Rect& px);
    void ApplyTint(const RgbFilter& rgb, const Rect& px);
    void SendVisibility();
    // The material as the camera being drawn shows it (see Camera::replacementColor).
    const Material& Shown(const Material& m);

    unsigned generation_ = 0;
    Color replacement_{0, 0, 0, 0};  // of the camera being drawn
    Material replaced_;
    bool gpuFailed_ = false;
    gl::Program lit_, sky_, post_, tint_;
    unsigned emptyVao_ = 0;
    unsigned instanceVbo_ = 0;
    std::vector<float> instanceData_;
    Mesh scratch_;
    Target cameraTarget_;
};

namespace {
RenderSystem* sys = nullptr;
}

bool RenderSystem::EnsureGpu() {
    if (generation_ == gl::Generation() && lit_.ok()) return true;
    if (gpuFailed_ && generation_ == gl::Generation()) return false;
    // A new context: everything made under the old one is gone.
    frame.Forget();
    cameraTarget_.Forget();
    scratch_.gpu = Mesh::Gpu{};
    generation_ = gl::Generation();
    std::string error;
    const bool gles = Window::IsGles();
    if (!lit_.Build("lit", gl::kLitVertex, gl::kLitFragment, "aPos,aNormal,aUV,aColor,iModel0,iModel1,iModel2,iModel3,iNormal0,iNormal1,iNormal2,iColor,iEmission,iTexST", gles, &error) ||
        !sky_.Build("sky", gl::kSkyVertex, gl::kSkyFragment, "", gles, &error) ||
        !post_.Build("filter", gl::kPostVertex, gl::kPostFragment, "", gles, &error) ||
        !tint_.Build("tint", gl::kPostVertex, gl::kTintFragment, "", gles, &error)) {
        Log::Error("Renderer: " + error);
        gpuFailed_ = true;
        return false;
    }
    gpuFailed_ = false;
    gl::GenVertexArrays(1, &emptyVao_);
    gl::GenBuffers(1, &instanceVbo_);
    return true;
}

void RenderSystem::ReleaseGpu() {
    if (!gl::Loaded() || generation_ != gl::Generation()) return;
    frame.Release();
    cameraTarget_.Release();
    scratch_.ReleaseGpu();
    lit_.Release();
    sky_.Release();
    post_.Release();
    tint_.Release();
    if (emptyVao_) gl::DeleteVertexArrays(1, &emptyVao_);
    if (instanceVbo_) gl::DeleteBuffers(1, &instanceVbo_);
    emptyVao_ = instanceVbo_ = 0;
    generation_ = 0;
}

void RenderSystem::Render() {
    drawCalls = 0;
    triangles = 0;
    const float dt = Time::deltaTime;
    // Copy: a renderer may switch others on or off while simulating.
    const std::vector<Renderer*> all = renderers();
    for (Renderer* r : all) {
        r->seenThisFrame_ = false;
        // Left open last frame and heard from now on: settled as it stood then, so what this
        // frame finds is heard as a change or not.
        if (r->askFrame_ != 0 && r->gameObject->hearsVisibility()) r->Settle();
        World::Guard(r, "Simulate", [&] { r->Simulate(dt); });
    }

    const bool draw = Window::IsOpen() && gl::Loaded() && EnsureGpu() && Screen::width > 0 && Screen::height > 0 &&
                      frame.Ensure(Screen::width, Screen::height);
    if (draw) {
        gl::BindFramebuffer(GL_FRAMEBUFFER, frame.fbo);
        gl::Viewport(0, 0, Screen::width, Screen::height);
        gl::DepthMask(GL_TRUE);
        gl::ClearColor(0, 0, 0, 1);
        gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // Each renderer's world box at most once a frame, whatever the number of cameras, and only
    // when a camera gets as far as asking for it (headless, one camera seeing a renderer
    // settles it).
    struct Candidate {
        Renderer* renderer;
        Bounds bounds;
        int state = 0;  // 0 not asked yet, 1 has a box, -1 has none
    };
    // Headless, nothing but the visibility messages needs the culling of a frame: a renderer
    // no component of its object hears is left to be worked out when asked (isVisible), from
    // the views kept below. Its first frame after it is switched on is culled all the same, so
    // a missing mesh is reported as a drawn frame would.
    // Counted over every render system, so a renderer left by an earlier one never matches.
    static uint32_t frames = 0;
    uint32_t next = ++frames;
    if (next == 0) next = ++frames;
    std::vector<Candidate> candidates;
    candidates.reserve(all.size());
    for (Renderer* r : all) {
        if (!r->isActiveAndEnabled()) continue;
        const bool leave = !draw && r->culledSinceEnabled_ && !r->gameObject->hearsVisibility();
        if (leave) {
            r->askFrame_ = next;
            continue;
        }
        // Left open last frame (a window opened since): settled from last frame's views.
        if (r->askFrame_ != 0) r->Settle();
        r->culledSinceEnabled_ = true;
        candidates.push_back({r, {}});
    }
    serial = next;
    views.clear();
    const float scale = resolutionScale_;
    const int scaledWidth = std::max(1, int(std::lround(Screen::width * scale)));
    const int scaledHeight = std::max(1, int(std::lround(Screen::height * scale)));
    auto scaled = [&](const Rect& px) {
        if (scale >= 1.0f) return px;
        return Rect{std::floor(px.x * scale), std::floor(px.y * scale), std::max(1.0f, std::round(px.width * scale)),
                    std::max(1.0f, std::round(px.height * scale))};
    };
    std::vector<Item> items;
    for (Camera* cam : Camera::allCameras()) {
        const Rect px = cam->pixelRect();
        if (px.width < 1 || px.height < 1) continue;
        const Camera::ViewVolume view = cam->viewVolume();
        views.push_back({view, cam->cullingMask});
        items.clear();
        for (Candidate& c : candidates) {
            Renderer* r = c.renderer;
            if (!draw && r->seenThisFrame_) continue;
            if (!cam->ShowsLayer(r->gameObject->layer)) continue;
            if (c.state == 0) c.state = r->GetWorldBounds(c.bounds) ? 1 : -1;
            if (c.state < 0 || !view.Sees(c.bounds)) continue;
            r->seenThisFrame_ = true;
            if (draw) items.push_back({r, r->meshToDraw(), (c.bounds.center - view.eye).sqrMagnitude()});
        }
        if (draw) DrawCamera(*cam, scaled(px), items);
    }
    SendVisibility();
    if (draw && scale < 1.0f && cameraTarget_.Ensure(Screen::width, Screen::height)) {
        // The cameras drew into the lower left part: stretched over the whole frame through
        // the camera target (a framebuffer cannot be blitted onto itself).
        gl::Disable(GL_SCISSOR_TEST);
        gl::BindFramebuffer(GL_READ_FRAMEBUFFER, frame.fbo);
        gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, cameraTarget_.fbo);
        gl::BlitFramebuffer(0, 0, scaledWidth, scaledHeight, 0, 0, Screen::width, Screen::height, GL_COLOR_BUFFER_BIT,
                            GL_LINEAR);
        gl::BindFramebuffer(GL_READ_FRAMEBUFFER, cameraTarget_.fbo);
        gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, frame.fbo);
        gl::BlitFramebuffer(0, 0, Screen::width, Screen::height, 0, 0, Screen::width, Screen::height,
                            GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }

    if (draw) {
        gl::BindFramebuffer(GL_FRAMEBUFFER, frame.fbo);
        gl::Viewport(0, 0, Screen::width, Screen::height);
        gl::Disable(GL_SCISSOR_TEST);
        gl::Disable(GL_DEPTH_TEST);
        gl::Disable(GL_CULL_FACE);
        gl::Enable(GL_BLEND);
        gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // The UI canvases draw here, over every camera.
        if (overlay) overlay();
    }
    World::Get().RunGUI();
    if (draw) {
        gl::BindFramebuffer(GL_READ_FRAMEBUFFER, frame.fbo);
        gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        gl::BlitFramebuffer(0, 0, frame.width, frame.height, 0, 0, frame.width, frame.height, GL_COLOR_BUFFER_BIT,
                            GL_NEAREST);
        gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
        frameDrawn = true;
    }
}

void RenderSystem::SendVisibility() {
    auto notify = [](GameObject* go, bool nowVisible) {
        // Copy: a handler may add or remove components.
        const std::vector<Component*> comps = go->components();
        for (Component* c : comps) {
            auto* mb = dynamic_cast<MonoBehaviour*>(c);
            if (!mb || mb->destroyPending()) continue;
            Ref<Component> alive(c);
            World::Guard(mb, nowVisible ? "OnBecameVisible" : "OnBecameInvisible", [&] {
                if (nowVisible) mb->OnBecameVisible();
                else mb->OnBecameInvisible();
            });
            if (!alive) continue;
        }
    };
    std::vector<Ref<GameObject>> gone;
    gone.swap(pendingInvisible());
    for (auto& g : gone)
        if (g && !g->destroyPending()) notify(g.get(), false);

    std::vector<Ref<Renderer>> changed;
    for (Renderer* r : renderers()) {
        if (r->askFrame_ != 0) continue;  // worked out when asked
        if (r->seenThisFrame_ != r->visible_) {
            r->visible_ = r->seenThisFrame_;
            changed.emplace_back(r);
        }
    }
    for (auto& r : changed)
        if (r && !r->destroyPending()) notify(r->gameObject, r->visible_);
}

bool RenderSystem::SeenByLastViews(const Renderer& r) const {
    const int layer = r.gameObject->layer;
    if (layer < 0 || layer >= 32) return false;
    Bounds bounds;
    bool known = false;
    for (const View& v : views) {
        if ((v.cullingMask & (1 << layer)) == 0) continue;
        if (!known && !r.GetWorldBounds(bounds)) return false;
        known = true;
        if (v.volume.Sees(bounds)) return true;
    }
    return false;
}

const Material& RenderSystem::Shown(const Material& m) {
    if (replacement_.a <= 0.0f) return m;
    replaced_ = m;
    replaced_.color = {replacement_.r, replacement_.g, replacement_.b, m.color.a};
    replaced_.emission = replacement_ * 0.45f;
    replaced_.unlit = false;
    return replaced_;
}

void RenderSystem::DrawCamera(Camera& cam, const Rect& px, std::vector<Item>& items) {
    replacement_ = cam.replacementColor;
    const RgbFilter* tintOnly = nullptr;
    bool filtered = PlanFilters(cam, tintOnly);
    filtered = BindCameraTarget(cam, px, filtered);
    ClearCamera(cam);
    const std::size_t opaque = OrderItems(cam, px, items);
    UseLitProgram(cam);
    DrawItems(cam, items, opaque);
    if (filtered) ApplyFilters(cam, px);
    else if (tintOnly) ApplyTint(*tintOnly, px);
}

bool RenderSystem::PlanFilters(const Camera& cam, const RgbFilter*& tintOnly) const {
    bool filtered = false;
    // An RGB filter alone (channels at most doubled) is a multiply over what the camera drew:
    // no picture of its own, no copy and no textured pass.
    tintOnly = nullptr;
    bool others = false;
    for (Component* c : cam.gameObject->components()) {
        auto* f = dynamic_cast<CameraFilter*>(c);
        if (!f || !f->isActiveAndEnabled()) continue;
        filtered = true;
        if (auto* rgb = dynamic_cast<RgbFilter*>(f); rgb && !tintOnly) tintOnly = rgb;
        else others = true;
    }
    if (tintOnly && !others) {
        const float b = tintOnly->brightness;
        const float most = std::max({tintOnly->red * b, tintOnly->green * b, tintOnly->blue * b});
        const float least = std::min({tintOnly->red * b, tintOnly->green * b, tintOnly->blue * b});
        if (most <= 2.0f && least >= 0.0f) filtered = false;
        else tintOnly = nullptr;
    } else {
        tintOnly = nullptr;
    }
    return filtered;
}

bool RenderSystem::BindCameraTarget(const Camera& cam, const Rect& px, bool filtered) {
    const int x = int(px.x), y = int(px.y), w = int(px.width), h = int(px.height);
    if (filtered && cameraTarget_.Ensure(w, h)) {
        // Draw into the camera's own picture, starting from what is below it on screen. A sky
        // or a solid clear covers every pixel anyway: then that copy is not needed (it is a
        // full-screen pass of its own under the software driver).
        const bool coversAll = cam.clearFlags == CameraClearFlags::Skybox || cam.clearFlags == CameraClearFlags::SolidColor;
        if (!coversAll) {
            gl::BindFramebuffer(GL_READ_FRAMEBUFFER, frame.fbo);
            gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, cameraTarget_.fbo);
            gl::BlitFramebuffer(x, y, x + w, y + h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        gl::BindFramebuffer(GL_FRAMEBUFFER, cameraTarget_.fbo);
        gl::Viewport(0, 0, w, h);
        gl::Disable(GL_SCISSOR_TEST);
        return true;
    }
    gl::BindFramebuffer(GL_FRAMEBUFFER, frame.fbo);
    gl::Viewport(x, y, w, h);
    gl::Scissor(x, y, w, h);
    gl::Enable(GL_SCISSOR_TEST);
    return false;
}

void RenderSystem::ClearCamera(const Camera& cam) {
    gl::DepthMask(GL_TRUE);
    switch (cam.clearFlags) {
        case CameraClearFlags::Skybox: gl::Clear(GL_DEPTH_BUFFER_BIT); break;
        case CameraClearFlags::SolidColor: {
            const Color c = cam.backgroundColor;
            gl::ClearColor(c.r, c.g, c.b, 1.0f);
            gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClearFlags::Depth: gl::Clear(GL_DEPTH_BUFFER_BIT); break;
        case CameraClearFlags::Nothing: break;
    }
}

std::size_t RenderSystem::OrderItems(const Camera& cam, const Rect& px, std::vector<Item>& items) {
    // Round shapes that cover only a few pixels draw with their coarse mesh.
    if (!cam.orthographic) {
        const float pixelsPerUnit = px.height / (2.0f * std::tan(cam.lensFieldOfView() * Mathf::Deg2Rad * 0.5f));
        for (Item& it : items) {
            if (!it.mesh || !it.mesh->coarse()) continue;
            Bounds b;
            it.renderer->GetWorldBounds(b);
            const float size = b.extents.magnitude() * 2.0f * pixelsPerUnit / std::sqrt(std::max(it.distance, 1e-6f));
            if (size < kCoarseBelowPixels) it.mesh = it.mesh->coarse();
        }
    }

    // Opaque things front to back by mesh, then see-through things back to front.
    const auto split = std::stable_partition(items.begin(), items.end(),
                                             [](const Item& i) { return !i.renderer->material.transparent(); });
    std::sort(items.begin(), split, [](const Item& a, const Item& b) {
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        const Texture* ta = a.renderer->material.texture();
        const Texture* tb = b.renderer->material.texture();
        if (ta != tb) return ta < tb;
        return a.distance < b.distance;
    });
    std::sort(split, items.end(), [](const Item& a, const Item& b) { return a.distance > b.distance; });

    return std::size_t(split - items.begin());
}

void RenderSystem::UseLitProgram(const Camera& cam) {
    const Matrix4x4 viewProj = cam.projectionMatrix() * cam.worldToCameraMatrix();
    lit_.Use();
    gl::UniformMatrix4fv(lit_.Loc("uViewProj"), 1, GL_FALSE, viewProj.data());
    const Vector3 eye = cam.transform->position();
    gl::Uniform3f(lit_.Loc("uEye"), eye.x, eye.y, eye.z);
    Vector3 toLight{0, 1, 0};
    Color lightColor = Color::black;
    if (Light* sun = Light::sun()) {
        toLight = -sun->transform->forward();
        lightColor = sun->color * sun->intensity;
    }
    gl::Uniform3f(lit_.Loc("uLightDir"), toLight.x, toLight.y, toLight.z);
    gl::Uniform3f(lit_.Loc("uLightColor"), lightColor.r, lightColor.g, lightColor.b);
    const Color amb = RenderSettings::ambientLight;
    gl::Uniform3f(lit_.Loc("uAmbient"), amb.r, amb.g, amb.b);
    const FogTerms fog = FogTermsNow();
    gl::Uniform4f(lit_.Loc("uFog"), fog.base, fog.slope, fog.density, fog.density2);
    gl::Uniform1i(lit_.Loc("uTex"), 0);
    gl::ActiveTexture(GL_TEXTURE0);
}

// Opaque items, the sky, then see-through items.
void RenderSystem::DrawItems(const Camera& cam, const std::vector<Item>& items, std::size_t opaque) {
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::FrontFace(GL_CW);
    gl::CullFace(GL_BACK);
    // Runs of opaque meshes with the same mesh and picture go out as one instanced draw.
    for (std::size_t i = 0; i < opaque;) {
        std::size_t j = i + 1;
        if (items[i].mesh) {
            const Texture* tex = items[i].renderer->material.texture();
            while (j < opaque && items[j].mesh == items[i].mesh && items[j].renderer->material.texture() == tex) ++j;
            DrawMeshes(&items[i], j - i);
        } else {
            DrawBuilt(items[i], cam);
        }
        i = j;
    }
    // The sky goes in after the solid things, only where none of them is: most of the
    // screen is covered, and those pixels are not worked out twice.
    if (cam.clearFlags == CameraClearFlags::Skybox) {
        DrawSky(cam);
        lit_.Use();
    }
    for (std::size_t i = opaque; i < items.size(); ++i) {
        if (items[i].mesh) DrawMeshes(&items[i], 1);
        else DrawBuilt(items[i], cam);
    }
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_BLEND);
    gl::Disable(GL_SCISSOR_TEST);
}

void RenderSystem::ApplyTint(const RgbFilter& rgb, const Rect& px) {
    gl::BindFramebuffer(GL_FRAMEBUFFER, frame.fbo);
    gl::Viewport(int(px.x), int(px.y), int(px.width), int(px.height));
    gl::Scissor(int(px.x), int(px.y), int(px.width), int(px.height));
    gl::Enable(GL_SCISSOR_TEST);
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_CULL_FACE);
    gl::Enable(GL_BLEND);
    gl::BlendFunc(GL_DST_COLOR, GL_SRC_COLOR);  // dst * src + src * dst
    tint_.Use();
    const float half = rgb.brightness * 0.5f;
    gl::Uniform3f(tint_.Loc("uHalfRgb"), rgb.red * half, rgb.green * half, rgb.blue * half);
    gl::BindVertexArray(emptyVao_);
    DrawFullScreenTriangle();
    ++drawCalls;
    gl::Disable(GL_BLEND);
    gl::Disable(GL_SCISSOR_TEST);
}

void RenderSystem::DrawSky(const Camera& cam) {
    // The sky turns with the camera but never moves with it.
    const Matrix4x4 view = Matrix4x4::WorldToCamera(Vector3::zero, cam.transform->rotation());
    const Matrix4x4 inv = (cam.projectionMatrix() * view).inverse();
    Color horizon = RenderSettings::horizonColor, sky = RenderSettings::skyColor, ground = RenderSettings::groundColor;
    if (RenderSettings::fog) {
        // Fogged scenes fade into the sky at the horizon instead of meeting it at a line.
        horizon = RenderSettings::fogColor;
        sky = Color::Lerp(sky, RenderSettings::fogColor, 0.35f);
        ground = RenderSettings::fogColor;
    }
    // At the far plane, behind everything drawn, and not written: see-through things follow.
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::Disable(GL_BLEND);
    gl::Disable(GL_CULL_FACE);
    gl::DepthMask(GL_FALSE);
    sky_.Use();
    gl::UniformMatrix4fv(sky_.Loc("uInvViewProj"), 1, GL_FALSE, inv.data());
    gl::Uniform3f(sky_.Loc("uSky"), sky.r, sky.g, sky.b);
    gl::Uniform3f(sky_.Loc("uHorizon"), horizon.r, horizon.g, horizon.b);
    gl::Uniform3f(sky_.Loc("uGround"), ground.r, ground.g, ground.b);
    gl::BindVertexArray(emptyVao_);
    DrawFullScreenTriangle();
    ++drawCalls;
    gl::DepthMask(GL_TRUE);
}

void RenderSystem::SetMaterialState(const Material& m) {
    // Added light fades to nothing in fog rather than to the fog colour.
    const Color fog = m.blend == BlendMode::Additive ? Color::black : RenderSettings::fogColor;
    gl::Uniform3f(lit_.Loc("uFogColor"), fog.r, fog.g, fog.b);
    m.texture()->BindId();
    switch (m.transparent() ? m.blend == BlendMode::Additive ? 2 : 1 : 0) {
        case 0:
            gl::Disable(GL_BLEND);
            gl::DepthMask(GL_TRUE);
            break;
        case 1:
            gl::Enable(GL_BLEND);
            gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            gl::DepthMask(GL_FALSE);
            break;
        default:
            gl::Enable(GL_BLEND);
            gl::BlendFunc(GL_SRC_ALPHA, GL_ONE);
            gl::DepthMask(GL_FALSE);
            break;
    }
}

void RenderSystem::DrawMeshes(const Item* first, std::size_t count) {
    const Mesh* mesh = first->mesh;
    if (mesh->triangles.empty()) return;
    Upload(*mesh);
    instanceData_.clear();
    for (std::size_t i = 0; i < count; ++i) {
        const Transform* t = first[i].renderer->transform;
        AppendInstance(instanceData_, Matrix4x4::TRS(t->position(), t->rotation(), t->lossyScale()), false,
                       Shown(first[i].renderer->material));
    }
    SetMaterialState(first->renderer->material);
    gl::Enable(GL_CULL_FACE);
    gl::BindVertexArray(mesh->gpu.vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceData_.size() * sizeof(float)), instanceData_.data(), GL_STREAM_DRAW);
    SetInstanceLayout();
    DrawIndexed(mesh->gpu.indexCount, int(count));
    ++drawCalls;
    triangles += long(mesh->gpu.indexCount / 3) * long(count);
}

void RenderSystem::DrawBuilt(const Item& it, const Camera& cam) {
    Renderer* r = it.renderer;
    scratch_.vertices.clear();
    scratch_.normals.clear();
    scratch_.uv.clear();
    scratch_.colors.clear();
    scratch_.triangles.clear();
    bool built = false;
    World::Guard(r, "BuildGeometry", [&] { built = r->BuildGeometry(cam, scratch_); });
    if (!built || scratch_.triangles.empty()) return;
    scratch_.MarkChanged();
    Upload(scratch_);
    instanceData_.clear();
    AppendInstance(instanceData_, Matrix4x4::identity, true, Shown(r->material));
    SetMaterialState(r->material);
    gl::Disable(GL_CULL_FACE);
    gl::BindVertexArray(scratch_.gpu.vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceData_.size() * sizeof(float)), instanceData_.data(), GL_STREAM_DRAW);
    SetInstanceLayout();
    DrawIndexed(scratch_.gpu.indexCount, 1);
    ++drawCalls;
    triangles += scratch_.gpu.indexCount / 3;
}

void RenderSystem::ApplyFilters(Camera& cam, const Rect& px) {
    ColorCorrection* grade = nullptr;
    RgbFilter* rgb = nullptr;
    FocusBlur* blur = nullptr;
    for (Component* c : cam.gameObject->components()) {
        if (!c->isActiveAndEnabled()) continue;
        if (auto* g = dynamic_cast<ColorCorrection*>(c); g && !grade) grade = g;
        if (auto* f = dynamic_cast<RgbFilter*>(c); f && !rgb) rgb = f;
        if (auto* b = dynamic_cast<FocusBlur*>(c); b && !blur) blur = b;
    }
    gl::BindFramebuffer(GL_FRAMEBUFFER, frame.fbo);
    gl::Viewport(int(px.x), int(px.y), int(px.width), int(px.height));
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_BLEND);
    gl::Disable(GL_CULL_FACE);
    post_.Use();
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, cameraTarget_.color);
    // The picture maps pixel for pixel onto the screen: only the blur's taps fall between
    // pixels, so without it the cheaper nearest lookup gives the same colours.
    const GLint lookup = blur && blur->blurSize > 0.0f ? GL_LINEAR : GL_NEAREST;
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, lookup);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, lookup);
    gl::Uniform1i(post_.Loc("uSrc"), 0);
    gl::Uniform2f(post_.Loc("uTexel"), 1.0f / px.width, 1.0f / px.height);
    gl::Uniform1f(post_.Loc("uAspect"), px.width / px.height);
    const float scale = px.height / 720.0f;
    gl::Uniform2f(post_.Loc("uBlur"), blur ? std::max(0.0f, blur->blurSize) * scale : 0.0f, blur ? blur->focusSize : 0.0f);
    if (grade) {
        const auto& look = ColorCorrection::PresetLook(grade->preset);
        gl::Uniform4f(post_.Loc("uGrade"), look.saturation, look.contrast, look.brightness, Mathf::Clamp01(grade->strength));
        gl::Uniform3f(post_.Loc("uTint"), look.tint.r, look.tint.g, look.tint.b);
        gl::Uniform3f(post_.Loc("uLift"), look.lift.r, look.lift.g, look.lift.b);
    } else {
        gl::Uniform4f(post_.Loc("uGrade"), 1, 1, 0, 0);
    }
    if (rgb) gl::Uniform3f(post_.Loc("uRgb"), rgb->red * rgb->brightness, rgb->green * rgb->brightness, rgb->blue * rgb->brightness);
    else gl::Uniform3f(post_.Loc("uRgb"), 1, 1, 1);
    gl::BindVertexArray(emptyVao_);
    DrawFullScreenTriangle();
    ++drawCalls;
}

// --- Renderer: the component side ---

void Renderer::OnEnable() {
    renderers().push_back(this);
    culledSinceEnabled_ = false;
}

void Renderer::OnDisable() {
    auto& v = renderers();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    // Left open with no one to hear it: only a component added since can tell.
    if (askFrame_ != 0) {
        if (gameObject->hearsVisibility()) Settle();
        askFrame_ = 0;
    }
    if (visible_) pendingInvisible().emplace_back(gameObject);
    visible_ = false;
    seenThisFrame_ = false;
}

void Renderer::Settle() const {
    const uint32_t frame = askFrame_;
    askFrame_ = 0;
    // Left at an older frame: it has not been among the frame's renderers since.
    visible_ = sys && frame == sys->serial && sys->SeenByLastViews(*this);
}

const std::vector<Renderer*>& Renderer::enabledRenderers() { return renderers(); }

// --- Renderer: the frame ---

void Renderer::Install() {
    if (sys) return;
    sys = new RenderSystem();
    World::Get().AddSystem(sys, SystemSlot::Rendering);
}

void Renderer::Uninstall() {
    if (!sys) return;
    World::Get().RemoveSystem(sys);
    sys->ReleaseGpu();
    delete sys;
    sys = nullptr;
}

bool Renderer::installed() { return sys != nullptr; }
void Renderer::SetResolutionScale(float scale) {
    RenderSystem::resolutionScale_ = std::isfinite(scale) ? std::clamp(scale, 0.5f, 1.0f) : 1.0f;
}

float Renderer::resolutionScale() { return RenderSystem::resolutionScale_; }

int Renderer::drawCalls() { return sys ? sys->drawCalls : 0; }
long Renderer::trianglesDrawn() { return sys ? sys->triangles : 0; }
int Renderer::visibleCount() {
    if (!sys) return 0;
    int n = 0;
    for (Renderer* r : renderers()) n += r->isVisible();
    return n;
}

void Renderer::SetOverlayDrawer(std::function<void()> draw) {
    Install();
    sys->overlay = std::move(draw);
}

bool Renderer::SaveScreenshot(const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        Log::Error("Screenshot " + path + ": " + why);
        return false;
    };
    if (path.empty()) return fail("no file name given");
    if (!Window::IsOpen() || !gl::Loaded()) return fail("there is no window (headless run), so there is no picture");
    if (!sys || !sys->frameDrawn || !sys->frame.fbo) return fail("no frame has been drawn yet");
    const int w = sys->frame.width, h = sys->frame.height;
    std::vector<uint8_t> px(std::size_t(w) * std::size_t(h) * 4);
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, sys->frame.fbo);
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL rows run bottom-up; PNG rows top-down. Alpha is dropped: the screen has none.
    std::vector<uint8_t> rgb(std::size_t(w) * std::size_t(h) * 3);
    for (int y = 0; y < h; ++y) {
        const uint8_t* src = px.data() + std::size_t(h - 1 - y) * std::size_t(w) * 4;
        uint8_t* dst = rgb.data() + std::size_t(y) * std::size_t(w) * 3;
        for (int x = 0; x < w; ++x) {
            dst[x * 3] = src[x * 4];
            dst[x * 3 + 1] = src[x * 4 + 1];
            dst[x * 3 + 2] = src[x * 4 + 2];
        }
    }
    std::string why;
    const std::string png = Png::Encode(rgb.data(), w, h, 3, &why);
    if (png.empty()) return fail(why);
    if (!Files::WriteAtomic(path, png)) return fail("cannot write the file");
    Log::Info("Screenshot written to " + path);
    return true;
}

}  // namespace engine
