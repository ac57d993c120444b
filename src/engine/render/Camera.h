#pragma once
// A view into the scene. Every enabled camera draws each frame, lowest depth first, into its
// part of the screen (rect, normalized 0..1 from the bottom-left), showing the layers in its
// cullingMask.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/render/Mesh.h"

namespace engine {

// Numbered as the engine the scenes were written for numbers them.
enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

// The normalized viewport rectangle as scene files write it.
struct CameraRect {
    LS_RECORD(CameraRect)
    float x = 0.0f;
    float y = 0.0f;
    float width = 1.0f;
    float height = 1.0f;
};

class Camera : public Behaviour {
    LS_OBJECT(Camera, Behaviour)
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};
    int cullingMask = -1;  // bit n shows layer n
    CameraRect rect;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height in world units
    // A camera drawn over another one (a highlight of some layers) keeps its lens: while set,
    // this camera uses that camera's field of view, whatever its own says.
    Ref<Camera> fieldOfViewFrom;
    // When its alpha is above 0, everything this camera draws takes this one colour (lit,
    // slightly glowing) instead of its material's: a heat view of the layers it shows.
    Color replacementColor{0, 0, 0, 0};

    // The field of view the camera draws with (its own, or that of `fieldOfViewFrom`).
    float lensFieldOfView() const;

    void OnEnable() override;
    void OnDisable() override;

    // The enabled camera on an object tagged "MainCamera" (the first one enabled), or null.
    static Camera* main();
    // Enabled cameras, in the order they draw (depth, then the order they were enabled).
    static std::vector<Camera*> allCameras();
    static int allCamerasCount();

    Rect viewportRect() const { return {rect.x, rect.y, rect.width, rect.height}; }
    void SetViewportRect(const Rect& r) { rect = {r.x, r.y, r.width, r.height}; }
    // In pixels of the screen, origin bottom-left, clipped to the screen.
    Rect pixelRect() const;
    int pixelWidth() const { return int(pixelRect().width); }
    int pixelHeight() const { return int(pixelRect().height); }
    float aspect() const;

    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;

    // Screen points are pixels from the bottom-left; viewport points run 0..1; z is the
    // distance in front of the camera in world units.
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    // Start and unit direction of the ray through a screen point (from the near plane).
    void ScreenPointToRay(const Vector3& screen, Vector3& origin, Vector3& direction) const;

    bool ShowsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask & (1 << layer)) != 0; }
    // True when any part of the world-space box may be inside the view volume.
    bool CanSee(const Bounds& worldBounds) const;

    // The view volume taken once, for testing many boxes against the same camera.
    struct ViewVolume {
        Quaternion toCamera;  // world to camera rotation
        Vector3 eye;
        float halfWidth = 0, halfHeight = 0;  // at distance 1 (perspective) or the whole view (orthographic)
        float nearClip = 0, farClip = 0;
        bool orthographic = false;
        // Scale of the side planes' distances (worked out once, not per box).
        float sideX = 1, sideY = 1;
        // Same answer as Camera::CanSee.
        bool Sees(const Bounds& worldBounds) const;
    };
    ViewVolume viewVolume() const;

private:
    int enableOrder_ = 0;
};

}  // namespace engine
