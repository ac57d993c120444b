/*
 * Turns lists of points into ribbon meshes that face the camera. A line takes its points from its
 * stored positions, while a trail gathers its own in Simulate and lets them age out. Both then
 * give each point a width and a colour and pass the lists to AppendRibbon, which builds the strip.
 * The bounds come from world-space points too, padded by the larger width.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Register.h"
#include "engine/render/Camera.h"

namespace engine {

LS_REGISTER(LineRenderer)
void LineRenderer::Reflect(TypeBuilder<LineRenderer>& t) {
    t.LS_FIELD(positions)
        .LS_FIELD(startWidth)
        .LS_FIELD(endWidth)
        .LS_FIELD(startColor)
        .LS_FIELD(endColor)
        .LS_FIELD(useWorldSpace)
        .LS_FIELD(loop);
}

LS_REGISTER(TrailRenderer)
void TrailRenderer::Reflect(TypeBuilder<TrailRenderer>& t) {
    t.LS_FIELD(time)
        .LS_FIELD(startWidth)
        .LS_FIELD(endWidth)
        .LS_FIELD(startColor)
        .LS_FIELD(endColor)
        .LS_FIELD(minVertexDistance)
        .LS_FIELD(emitting);
}

// Both widths and colors need at least as many entries as pts, since they are read by the same
// index. Existing contents of out stay, and base shifts the new indices past them.
void AppendRibbon(const std::vector<Vector3>& pts, const std::vector<float>& widths, const std::vector<Color>& colors,
                  const Vector3& eye, Mesh& out) {
    const std::size_t n = pts.size();
    if (n < 2) return;
    const uint32_t base = uint32_t(out.vertices.size());
    for (std::size_t i = 0; i < n; ++i) {
        // The direction at a point runs from its previous to its next neighbour, which smooths the
        // bend; at the ends the point stands in for the missing one. With three points these are
        // p1 - p0, p2 - p0 and p2 - p1.
        const Vector3 along = (pts[std::min(i + 1, n - 1)] - pts[i == 0 ? 0 : i - 1]).normalized();
        const Vector3 toEye = (eye - pts[i]).normalized();
        Vector3 side = Vector3::Cross(along, toEye).normalized();
        // Where the line points straight at the eye the cross product vanishes and gives no
        // sideways direction, so world up supplies one.
        if (side.sqrMagnitude() < 1e-8f) side = Vector3::Cross(along, Vector3::up).normalized();
        const Vector3 half = side * (widths[i] * 0.5f);
        const float v = float(i) / float(n - 1);
        out.vertices.push_back(pts[i] - half);
        out.vertices.push_back(pts[i] + half);
        out.normals.push_back(toEye);
        out.normals.push_back(toEye);
        out.uv.push_back({v, 0.0f});
        out.uv.push_back({v, 1.0f});
        out.colors.push_back(colors[i]);
        out.colors.push_back(colors[i]);
    }
    // Both windings, so the strip shows whichever way it twists.
    for (uint32_t i = 0; i + 1 < n; ++i) {
        // With base 0 and i = 1 this gives 2, 3, 4, 5: the two edge vertices of point 1, then
        // those of point 2.
        const uint32_t a = base + i * 2, b = a + 1, c = a + 2, d = a + 3;
        out.triangles.insert(out.triangles.end(), {a, c, b, b, c, d, a, b, c, b, d, c});
    }
}

namespace {
bool BoundsOf(const std::vector<Vector3>& pts, float pad, Bounds& out) {
    if (pts.size() < 2) return false;
    // The box starts at the first point, not at the origin, which would otherwise be included for
    // a line far away from it.
    Bounds b{pts[0], Vector3::zero};
    for (const Vector3& p : pts) b.Encapsulate(p);
    b.extents += Vector3::one * pad;
    out = b;
    return true;
}
}  // namespace

LineRenderer::LineRenderer() { material.unlit = true; }

void LineRenderer::SetPosition(int index, const Vector3& p) {
    if (index >= 0 && index < positionCount()) positions[std::size_t(index)] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions[std::size_t(index)] : Vector3::zero;
}

std::vector<Vector3> LineRenderer::WorldPoints() const {
    std::vector<Vector3> pts;
    pts.reserve(positions.size() + 1);
    for (const Vector3& p : positions) pts.push_back(useWorldSpace ? p : transform->TransformPoint(p));
    // Repeating the first point closes the loop, so three positions yield four points. Two
    // positions are left open, as closing them would only retrace the same segment.
    if (loop && pts.size() > 2) pts.push_back(pts.front());
    return pts;
}

bool LineRenderer::GetWorldBounds(Bounds& out) const {
    return BoundsOf(WorldPoints(), std::max(startWidth, endWidth), out);
}

bool LineRenderer::BuildGeometry(const Camera& camera, Mesh& out) const {
    const std::vector<Vector3> pts = WorldPoints();
    if (pts.size() < 2) return false;
    std::vector<float> widths;
    std::vector<Color> colors;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        // The blend goes by index, not by length: three points get 0, 0.5 and 1 however unevenly
        // they are spaced. The size check above keeps the divisor from being zero.
        const float t = float(i) / float(pts.size() - 1);
        widths.push_back(Mathf::Lerp(startWidth, endWidth, t));
        colors.push_back(Color::Lerp(startColor, endColor, t));
    }
    AppendRibbon(pts, widths, colors, camera.transform->position(), out);
    return true;
}

TrailRenderer::TrailRenderer() {
    material.unlit = true;
    material.blend = BlendMode::Transparent;
}

void TrailRenderer::OnEnable() {
    Renderer::OnEnable();
    // Points kept from before a disable would be joined to the new position by a long streak.
    points_.clear();
}

void TrailRenderer::Simulate(float dt) {
    // Ageing comes before adding, so a new point starts at age 0. Points are stored oldest first,
    // which is why expiry only has to look at the front; it also goes on while emitting is off,
    // letting the trail run out.
    for (Point& p : points_) p.age += dt;
    while (!points_.empty() && points_.front().age > time) points_.erase(points_.begin());
    if (!emitting) return;
    const Vector3 here = transform->position();
    if (points_.empty() || Vector3::Distance(points_.back().position, here) >= minVertexDistance)
        points_.push_back({here, 0.0f});
}

bool TrailRenderer::GetWorldBounds(Bounds& out) const {
    std::vector<Vector3> pts;
    for (const Point& p : points_) pts.push_back(p.position);
    // The object's own position counts here even when not emitting, so the box may be larger than
    // the ribbon drawn.
    pts.push_back(transform->position());
    return BoundsOf(pts, std::max(startWidth, endWidth), out);
}

bool TrailRenderer::BuildGeometry(const Camera& camera, Mesh& out) const {
    std::vector<Vector3> pts;
    std::vector<float> widths;
    std::vector<Color> colors;
    auto add = [&](const Vector3& p, float age) {
        // An age of 0.125 with a time of 0.5 gives 0.25. A time of zero or less would break the
        // division, so it takes the end values.
        const float t = time > 0 ? Mathf::Clamp01(age / time) : 1.0f;  // 0 at the object, 1 when gone
        pts.push_back(p);
        widths.push_back(Mathf::Lerp(startWidth, endWidth, t));
        colors.push_back(Color::Lerp(startColor, endColor, t));
    };
    for (const Point& p : points_) add(p.position, p.age);
    // The head follows the object between samples.
    if (emitting && (points_.empty() || points_.back().position != transform->position())) add(transform->position(), 0.0f);
    if (pts.size() < 2) return false;
    AppendRibbon(pts, widths, colors, camera.transform->position(), out);
    return true;
}

}  // namespace engine
