/*
 * Keeps the list of enabled cameras, converts points between world, viewport and screen space, and
 * tests boxes against the view. Viewport coordinates run from 0 to 1 across the camera's
 * rectangle, and the world and screen conversions pass through them. HalfExtents gives the size of
 * the view at a depth and pixelRect its place on the screen, and both serve several methods. For
 * culling, viewVolume takes a snapshot of the camera that can test many boxes.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/Register.h"

namespace engine {

LS_REGISTER(CameraRect)
void CameraRect::Reflect(TypeBuilder<CameraRect>& t) {
    t.LS_FIELD(x).LS_FIELD(y).LS_FIELD(width).LS_FIELD(height);
}

LS_REGISTER(Camera)
void Camera::Reflect(TypeBuilder<Camera>& t) {
    t.LS_FIELD(fieldOfView)
        .LS_FIELD(nearClipPlane)
        .LS_FIELD(farClipPlane)
        .LS_FIELD(depth)
        .LS_FIELD(clearFlags)
        .LS_FIELD(backgroundColor)
        .LS_FIELD(cullingMask)
        .LS_FIELD(rect)
        .LS_FIELD(orthographic)
        .LS_FIELD(orthographicSize)
        .LS_FIELD(fieldOfViewFrom)
        .LS_FIELD(replacementColor);
}

namespace {

// Holds plain pointers, so OnDisable must run before a camera is destroyed or the list is left
// with a dangling entry.
std::vector<Camera*>& enabledCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}
int enableCounter = 0;

const bool kClearNames = [] {
    // Index 0 is unused: the flags start at 1.
    TypeRegistry::AddEnum(typeid(CameraClearFlags), {"", "Skybox", "SolidColor", "Depth", "Nothing"});
    return true;
}();

}  // namespace

void Camera::OnEnable() {
    // A fresh number at each enable, so a camera switched off and on again moves behind the others
    // in order.
    enableOrder_ = ++enableCounter;
    enabledCameras().push_back(this);
}

void Camera::OnDisable() {
    auto& v = enabledCameras();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

// Among cameras tagged MainCamera the one enabled longest ago wins, whatever its depth. Null when
// none is enabled.
Camera* Camera::main() {
    Camera* best = nullptr;
    for (Camera* c : enabledCameras())
        if (c->gameObject->CompareTag("MainCamera") && (!best || c->enableOrder_ < best->enableOrder_)) best = c;
    return best;
}

std::vector<Camera*> Camera::allCameras() {
    // Sorts a copy, so the shared list stays in enable order and the caller may enable or disable
    // cameras while looping over the result.
    std::vector<Camera*> v = enabledCameras();
    std::stable_sort(v.begin(), v.end(), [](const Camera* a, const Camera* b) {
        if (a->depth != b->depth) return a->depth < b->depth;
        return a->enableOrder_ < b->enableOrder_;
    });
    return v;
}

int Camera::allCamerasCount() { return int(enabledCameras().size()); }

// Rounds the edges, not the size, so neighbouring views meet without a gap or overlap. On a screen
// 1001 wide, two halves share the edge at 500.5, rounded to 501, and come out 501 and 500 pixels
// wide. Parts of the rectangle outside the screen are cut off.
Rect Camera::pixelRect() const {
    const float w = float(Screen::width), h = float(Screen::height);
    const float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    const float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f), y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
    return Rect::MinMaxRect(std::round(x0 * w), std::round(y0 * h), std::round(x1 * w), std::round(y1 * h));
}

float Camera::aspect() const {
    const Rect r = pixelRect();
    // A view with no height gives 1, which avoids a division by zero.
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    return Matrix4x4::WorldToCamera(transform->position(), transform->rotation());
}

Matrix4x4 Camera::projectionMatrix() const {
    if (orthographic) {
        // orthographicSize is half the view's height, so the view spans twice that value.
        const float h = orthographicSize, w = h * aspect();
        return Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return Matrix4x4::Perspective(lensFieldOfView(), aspect(), nearClipPlane, farClipPlane);
}

float Camera::lensFieldOfView() const {
    const Camera* from = fieldOfViewFrom.get();
    // Reads the other camera's own fieldOfView and not its lensFieldOfView, so the link is
    // followed one step only and two cameras that name each other cannot recurse.
    return from && from != this ? from->fieldOfView : fieldOfView;
}

namespace {
// Half the view's width and height at distance z (one unit for perspective).
void HalfExtents(const Camera& c, float z, float& hw, float& hh) {
    // With a 90 degree field of view at z = 2 the half height is tan(45) * 2 = 2, and an aspect of
    // 1.5 makes the half width 3. An orthographic view has the same size at every depth.
    hh = c.orthographic ? c.orthographicSize : std::tan(c.lensFieldOfView() * Mathf::Deg2Rad * 0.5f) * z;
    hw = hh * c.aspect();
}
}  // namespace

// The returned z is the depth along the camera's forward axis. In perspective a point behind the
// camera has a negative z and comes out mirrored, so callers must check z before they use x and y.
// With hw = 2, a local x of 1 gives 1 / 2 * 0.5 + 0.5 = 0.75.
Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector3 local = Quaternion::Inverse(transform->rotation()) * (world - transform->position());
    float hw, hh;
    HalfExtents(*this, orthographic ? 1.0f : local.z, hw, hh);
    // A perspective point level with the eye has no extent to divide by, so it is put at the
    // centre.
    if (hw == 0 || hh == 0) return {0.5f, 0.5f, local.z};
    return {local.x / hw * 0.5f + 0.5f, local.y / hh * 0.5f + 0.5f, local.z};
}

// Here z is depth along the forward axis, not distance from the eye. In perspective a z of 0 gives
// the camera's position for any x and y.
Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
    float hw, hh;
    HalfExtents(*this, v.z, hw, hh);
    const Vector3 local{(v.x * 2.0f - 1.0f) * hw, (v.y * 2.0f - 1.0f) * hh, v.z};
    return transform->position() + transform->rotation() * local;
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
    const Rect r = pixelRect();
    return {r.width > 0 ? (s.x - r.x) / r.width : 0.0f, r.height > 0 ? (s.y - r.y) / r.height : 0.0f, s.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
    const Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

// The ray starts on the near plane. In perspective it points away from the eye, which needs
// nearClipPlane above zero, or origin and eye would coincide. Orthographic rays are all parallel
// to forward.
void Camera::ScreenPointToRay(const Vector3& screen, Vector3& origin, Vector3& direction) const {
    const Vector3 v = ScreenToViewportPoint(screen);
    origin = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
    direction = orthographic ? transform->forward() : (origin - transform->position()).normalized();
}

bool Camera::CanSee(const Bounds& b) const { return viewVolume().Sees(b); }

Camera::ViewVolume Camera::viewVolume() const {
    ViewVolume v;
    v.toCamera = Quaternion::Inverse(transform->rotation());
    v.eye = transform->position();
    // At depth 1 the perspective half sizes are also slopes: the view's half width at depth z is z
    // * halfWidth. In orthographic mode they are the actual half sizes.
    HalfExtents(*this, 1.0f, v.halfWidth, v.halfHeight);
    v.nearClip = nearClipPlane;
    v.farClip = farClipPlane;
    v.orthographic = orthographic;
    // Scales a side plane's normal (1, -halfWidth) to length one, so that Sees gets true distances
    // to compare with a radius. A halfWidth of 0.75 gives 1 / 1.25 = 0.8.
    v.sideX = 1.0f / std::sqrt(1.0f + v.halfWidth * v.halfWidth);
    v.sideY = 1.0f / std::sqrt(1.0f + v.halfHeight * v.halfHeight);
    return v;
}

bool Camera::ViewVolume::Sees(const Bounds& b) const {
    const float hw1 = halfWidth, hh1 = halfHeight;
    // Most boxes are settled by their enclosing sphere: wholly outside one plane, or wholly
    // inside all of them. Only the rest need their corners, which give the same answer.
    const Vector3 c = toCamera * (b.center - eye);
    // The extents are half sizes, so their length reaches from the centre to a corner and the
    // sphere encloses the box at any rotation.
    const float r = b.extents.magnitude();
    bool inside = c.z - r >= nearClip && c.z + r <= farClip;
    if (c.z + r < nearClip || c.z - r > farClip) return false;
    if (orthographic) {
        if (c.x - r > hw1 || c.x + r < -hw1 || c.y - r > hh1 || c.y + r < -hh1) return false;
        inside = inside && c.x + r <= hw1 && c.x - r >= -hw1 && c.y + r <= hh1 && c.y - r >= -hh1;
    } else {
        // Signed distances to the four side planes through the eye, positive outside.
        const float nx = sideX, ny = sideY;
        // With hw1 = 0.75 and a centre at x = 5, z = 4, the first distance is (5 - 3) * 0.8 = 1.6.
        // A radius of 1 is wholly outside; a radius of 2 crosses the plane and leaves the decision
        // to the corners.
        const float d[4] = {(c.x - c.z * hw1) * nx, (-c.x - c.z * hw1) * nx, (c.y - c.z * hh1) * ny,
                            (-c.y - c.z * hh1) * ny};
        for (float dist : d) {
            if (dist > r) return false;
            if (dist > -r) inside = false;
        }
    }
    if (inside) return true;

    // The box corners in camera space; the box is out when all corners are beyond one plane.
    Vector3 corners[8];
    // The three bits of i choose min or max on each axis: i = 5 takes max x, min y and max z.
    for (int i = 0; i < 8; ++i) {
        const Vector3 p{i & 1 ? b.max().x : b.min().x, i & 2 ? b.max().y : b.min().y, i & 4 ? b.max().z : b.min().z};
        corners[i] = toCamera * (p - eye);
    }
    // All eight corners must be beyond the same plane. Corners beyond different planes prove
    // nothing, since the box may still cross the view.
    auto allOut = [&](auto outside) {
        for (const Vector3& k : corners)
            if (!outside(k)) return false;
        return true;
    };
    if (allOut([&](const Vector3& k) { return k.z < nearClip; })) return false;
    if (allOut([&](const Vector3& k) { return k.z > farClip; })) return false;
    if (orthographic) {
        if (allOut([&](const Vector3& k) { return k.x > hw1; }) || allOut([&](const Vector3& k) { return k.x < -hw1; }))
            return false;
        if (allOut([&](const Vector3& k) { return k.y > hh1; }) || allOut([&](const Vector3& k) { return k.y < -hh1; }))
            return false;
        return true;
    }
    // The same side planes as above, without the length factor, because only the side matters here
    // and not the distance.
    if (allOut([&](const Vector3& k) { return k.x > k.z * hw1; })) return false;
    if (allOut([&](const Vector3& k) { return k.x < -k.z * hw1; })) return false;
    if (allOut([&](const Vector3& k) { return k.y > k.z * hh1; })) return false;
    if (allOut([&](const Vector3& k) { return k.y < -k.z * hh1; })) return false;
    // A box near an edge of the view can be outside without lying beyond any single plane. It
    // counts as seen, so the test may keep a hidden box but does not drop a visible one.
    return true;
}

}  // namespace engine
