#pragma once
// Renderer: the base of everything that draws in the 3D view (mesh, line, trail and particle
// renderers), and, through its statics, the rendering of the frame itself.
//
// The app calls Renderer::Install() once. From then on, every World::Frame draws, after
// LateUpdate: the enabled cameras in depth order, then the UI overlay (SetOverlayDrawer),
// then OnGUI through World::RunGUI. Without a window nothing touches OpenGL, but particles,
// trails, culling and OnBecameVisible/OnBecameInvisible still run each frame, so headless and
// windowed runs of a script see the same game state. Headless, culling runs each frame only
// for the renderers whose objects hear those messages; the others answer isVisible() when
// asked.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class Camera;

class Renderer : public Behaviour {
    LS_OBJECT(Renderer, Behaviour)
public:
    Material material;

    void OnEnable() override;
    void OnDisable() override;

    // Seen by some camera in the last drawn frame. Headless, a renderer no component of its
    // object hears the visibility of is worked out only when asked, against the views of the
    // last frame.
    bool isVisible() const {
        if (askFrame_ != 0) Settle();
        return visible_;
    }
    // World-space box for culling; false when there is nothing to draw.
    virtual bool GetWorldBounds(Bounds& out) const = 0;
    // A mesh drawn with the object's transform, or null.
    virtual const Mesh* meshToDraw() const { return nullptr; }
    // Geometry in world space made for one camera (lines and particles face it); false when
    // there is none.
    virtual bool BuildGeometry(const Camera& camera, Mesh& out) const { return false; }
    // Once per frame before culling (simulation and sampling that run headless as well).
    virtual void Simulate(float deltaTime) {}

    // --- the frame's rendering ---
    static void Install();
    static void Uninstall();
    static bool installed();
    // Writes the last drawn frame (cameras, UI and GUI) as a PNG. Needs the window.
    static bool SaveScreenshot(const std::string& path, std::string* error);
    // Share of the window's pixels the cameras draw at (0.5..1); their picture is stretched to
    // the window before the UI, which always draws at full size.
    static void SetResolutionScale(float scale);
    static float resolutionScale();
    // Draw calls issued in the last drawn frame.
    static int drawCalls();
    // Triangles the cameras sent to the GPU in the last drawn frame (UI not included).
    static long trianglesDrawn();
    // Renderers seen by at least one camera in the last frame.
    static int visibleCount();
    // Called after the cameras and before OnGUI, with the frame buffer bound and the full
    // screen as viewport: this is where the UI canvases draw.
    static void SetOverlayDrawer(std::function<void()> draw);
    // Enabled renderers, in the order they were enabled.
    static const std::vector<Renderer*>& enabledRenderers();

private:
    friend class RenderSystem;
    // Works out a visibility left open (askFrame_) from the views it was left for.
    void Settle() const;
    mutable bool visible_ = false;
    bool seenThisFrame_ = false;
    // The frame whose visibility of this renderer is worked out when asked; 0: visible_ holds it.
    mutable uint32_t askFrame_ = 0;
    bool culledSinceEnabled_ = false;
};

}  // namespace engine
