/*
 * Holds mesh geometry and generates the built-in shapes. Each shape is first laid out as indexed
 * triangles in a Builder, round ones by way of Lathe, which turns a profile around the y axis.
 * Builder::Done then flattens the faces, drops collapsed triangles and shares equal corners again.
 * Builtin makes the shapes once and hands out pointers to them. GPU handles belong to a single
 * mesh and are not copied with its geometry.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <map>
#include <memory>

#include "engine/math/Mathf.h"
#include "engine/render/Gl.h"

namespace engine {

void Bounds::Encapsulate(Vector3 p) {
    *this = MinMax(Vector3::Min(min(), p), Vector3::Max(max(), p));
}

Mesh::~Mesh() { ReleaseGpu(); }

// The GPU handles are left at their defaults: if two meshes held the same buffers, each destructor
// would delete them.
Mesh::Mesh(const Mesh& o)
    : name(o.name), vertices(o.vertices), normals(o.normals), uv(o.uv), colors(o.colors), triangles(o.triangles),
      bounds_(o.bounds_) {}

Mesh& Mesh::operator=(const Mesh& o) {
    if (this == &o) return *this;
    name = o.name;
    vertices = o.vertices;
    normals = o.normals;
    uv = o.uv;
    colors = o.colors;
    triangles = o.triangles;
    bounds_ = o.bounds_;
    // This mesh keeps its own GPU handles, whose contents no longer match the new geometry, so the
    // version has to move on.
    ++version_;
    return *this;
}

// Handles are deleted only in the context generation that made them. After a change of context the
// same numbers could name other objects, so they are just forgotten.
void Mesh::ReleaseGpu() const {
    if (gpu.uploaded && gl::Loaded() && gpu.generation == gl::Generation()) {
        gl::DeleteBuffers(1, &gpu.vbo);
        gl::DeleteBuffers(1, &gpu.ebo);
        gl::DeleteVertexArrays(1, &gpu.vao);
    }
    gpu = Gpu{};
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds_ = {};
        return;
    }
    // Starting from a real vertex keeps the origin out of the box when the mesh lies away from it.
    Vector3 lo = vertices[0], hi = vertices[0];
    for (const Vector3& v : vertices) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    bounds_ = Bounds::MinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3::zero);
    // Testing t + 2 skips an incomplete last triangle and avoids the unsigned wrap that size() - 2
    // would have on an empty list.
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const uint32_t a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        // The cross product is left at full length, twice the triangle's area, so larger faces
        // weigh more at shared vertices. Clockwise corners give a normal towards the viewer:
        // (-0.5,-0.5,0), (-0.5,0.5,0), (0.5,0.5,0) yields (0,0,-1).
        const Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vector3& n : normals) n = n.normalized();
    MarkChanged();
}

// Gives each triangle corner a vertex of its own, so 24 vertices with 36 indices become 36
// vertices. Missing uvs turn into zero and missing colours into white, but a mesh with no colours
// at all stays without them.
void Mesh::MakeFlat() {
    std::vector<Vector3> v;
    std::vector<Vector2> t;
    std::vector<Color> c;
    v.reserve(triangles.size());
    t.reserve(triangles.size());
    for (uint32_t i : triangles) {
        v.push_back(vertices[i]);
        t.push_back(i < uv.size() ? uv[i] : Vector2::zero);
        if (!colors.empty()) c.push_back(i < colors.size() ? colors[i] : Color::white);
    }
    vertices = std::move(v);
    uv = std::move(t);
    colors = std::move(c);
    triangles.resize(vertices.size());
    for (std::size_t i = 0; i < triangles.size(); ++i) triangles[i] = uint32_t(i);
    // This must come after the split: with no vertex shared between triangles, each sum holds a
    // single face normal, which makes the shading flat.
    RecalculateNormals();
}

namespace {

// Collects indexed geometry, then flattens it.
struct Builder {
    Mesh m;
    uint32_t Add(Vector3 p, Vector2 t) {
        m.vertices.push_back(p);
        m.uv.push_back(t);
        return uint32_t(m.vertices.size() - 1);
    }
    void Tri(uint32_t a, uint32_t b, uint32_t c) { m.triangles.insert(m.triangles.end(), {a, b, c}); }
    // Corners in clockwise order as seen from the front.
    void QuadCw(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Tri(a, b, c);
        Tri(a, c, d);
    }
    Mesh Done(const char* name) {
        m.name = name;
        m.MakeFlat();
        // Drop the zero-area triangles at the poles of a ring mesh, then let the corners of one
        // flat face (a quad, a cap) share vertices again: same place, normal and uv.
        Mesh out;
        out.name = name;
        std::map<std::array<int32_t, 8>, uint32_t> seen;
        auto key = [](Vector3 p, Vector3 n, Vector2 t) {
            // Rounding to steps of 1/4096 lets corners match despite small float errors; 0.5
            // becomes 2048. The largest coordinate made here is about 5, far inside the int32
            // range.
            auto q = [](float f) { return int32_t(std::lround(f * 4096.0f)); };
            return std::array<int32_t, 8>{q(p.x), q(p.y), q(p.z), q(n.x), q(n.y), q(n.z), q(t.x), q(t.y)};
        };
        for (std::size_t i = 0; i + 2 < m.vertices.size(); i += 3) {
            const Vector3 n = Vector3::Cross(m.vertices[i + 1] - m.vertices[i], m.vertices[i + 2] - m.vertices[i]);
            // Where a ring shrinks to a point, two corners of a quad coincide and one of its
            // triangles has no area.
            if (n.sqrMagnitude() < 1e-12f) continue;
            for (std::size_t k = i; k < i + 3; ++k) {
                // The offered index is the next free slot, used only if the key is new; otherwise
                // the stored one is reused. The six corners of a square face thus end as four
                // vertices.
                const auto [it, fresh] = seen.try_emplace(key(m.vertices[k], m.normals[k], m.uv[k]),
                                                          uint32_t(out.vertices.size()));
                if (fresh) {
                    out.vertices.push_back(m.vertices[k]);
                    out.normals.push_back(m.normals[k]);
                    out.uv.push_back(m.uv[k]);
                }
                out.triangles.push_back(it->second);
            }
        }
        out.RecalculateBounds();
        return out;
    }
};

// A solid of revolution around y from a profile of (radius, height) points running from the
// bottom to the top; u wraps around, v follows the profile.
Mesh Lathe(const char* name, const std::vector<Vector2>& profile, int segments, bool capBottom, bool capTop) {
    // The profile needs at least two points and segments must be above zero, as both are used in
    // divisors below.
    Builder b;
    const int rows = int(profile.size());
    std::vector<std::vector<uint32_t>> ring(rows);
    for (int r = 0; r < rows; ++r) {
        // The extra column at s == segments repeats the first position with u = 1. Without it the
        // last strip would run from nearly 1 back to 0 and squeeze the whole texture in reverse.
        for (int s = 0; s <= segments; ++s) {
            const float a = Mathf::PI * 2.0f * float(s) / float(segments);
            const Vector3 p{profile[r].x * std::sin(a), profile[r].y, profile[r].x * std::cos(a)};
            ring[r].push_back(b.Add(p, {float(s) / float(segments), float(r) / float(rows - 1)}));
        }
    }
    // Angle grows from +z towards +x: seen from outside, the lower ring runs to the left, so
    // lower-left, upper-left, upper-right, lower-right is clockwise.
    for (int r = 0; r + 1 < rows; ++r)
        for (int s = 0; s < segments; ++s)
            b.QuadCw(ring[r][s + 1], ring[r + 1][s + 1], ring[r + 1][s], ring[r][s]);
    // The two caps wind in opposite directions so that the top faces up and the bottom faces down.
    auto cap = [&](int r, bool top) {
        const uint32_t c = b.Add({0, profile[r].y, 0}, {0.5f, 0.5f});
        for (int s = 0; s < segments; ++s) {
            if (top) b.Tri(c, ring[r][s], ring[r][s + 1]);
            else b.Tri(c, ring[r][s + 1], ring[r][s]);
        }
    };
    // A profile end with radius 0 already closes in a point and needs no cap.
    if (capBottom && profile.front().x > 0) cap(0, false);
    if (capTop && profile.back().x > 0) cap(rows - 1, true);
    return b.Done(name);
}

}  // namespace

Mesh Mesh::Cube() {
    Builder b;
    // Each face: its normal and two in-plane axes (right, up) as seen from outside.
    struct Face { Vector3 n, r, u; };
    const Face faces[] = {
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},   {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},   {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
    };
    // The corners run clockwise from outside only if r and u really are right and up for that
    // face; swapping them would turn it inside out.
    for (const Face& f : faces) {
        const Vector3 c = f.n * 0.5f;
        const uint32_t bl = b.Add(c - f.r * 0.5f - f.u * 0.5f, {0, 0});
        const uint32_t tl = b.Add(c - f.r * 0.5f + f.u * 0.5f, {0, 1});
        const uint32_t tr = b.Add(c + f.r * 0.5f + f.u * 0.5f, {1, 1});
        const uint32_t br = b.Add(c + f.r * 0.5f - f.u * 0.5f, {1, 0});
        b.QuadCw(bl, tl, tr, br);
    }
    return b.Done("Cube");
}

Mesh Mesh::Sphere(int segments, int rings) {
    std::vector<Vector2> profile;
    for (int r = 0; r <= rings; ++r) {
        // The angle runs from -90 to 90 degrees. With four rings the radii are 0, 0.354, 0.5,
        // 0.354 and 0.
        const float a = Mathf::PI * float(r) / float(rings) - Mathf::PI * 0.5f;
        profile.push_back({0.5f * std::cos(a), 0.5f * std::sin(a)});
    }
    // The cosine at the poles is not exactly zero in floats. An exact 0 makes the pole corners
    // coincide, so Done can discard the triangles there.
    profile.front().x = 0;
    profile.back().x = 0;
    return Lathe("Sphere", profile, segments, false, false);
}

Mesh Mesh::Capsule(int segments, int capRings) {
    std::vector<Vector2> profile;
    for (int r = 0; r <= capRings; ++r) {
        const float a = Mathf::PI * 0.5f * float(r) / float(capRings) - Mathf::PI * 0.5f;
        profile.push_back({0.5f * std::cos(a), -0.5f + 0.5f * std::sin(a)});
    }
    // The second half circle is centred at y = 0.5 and the first at -0.5, so the shape spans -1 to
    // 1. Both have radius 0.5 where they meet the middle, and the strip between those two rows is
    // the straight side.
    for (int r = 0; r <= capRings; ++r) {
        const float a = Mathf::PI * 0.5f * float(r) / float(capRings);
        profile.push_back({0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    profile.front().x = 0;
    profile.back().x = 0;
    return Lathe("Capsule", profile, segments, false, false);
}

Mesh Mesh::Cylinder(int segments) {
    return Lathe("Cylinder", {{0.5f, -1.0f}, {0.5f, 1.0f}}, segments, true, true);
}

Mesh Mesh::Cone(int segments) {
    return Lathe("Cone", {{0.5f, -1.0f}, {0.0f, 1.0f}}, segments, true, false);
}

Mesh Mesh::Plane(int cells) {
    Builder b;
    // The size stays 10 by 10 whatever the cell count: 10 cells are 1 unit wide, 5 cells are 2.
    // Zero cells would divide by zero.
    const float size = 10.0f, step = size / float(cells);
    for (int z = 0; z < cells; ++z) {
        for (int x = 0; x < cells; ++x) {
            const float x0 = -5.0f + x * step, z0 = -5.0f + z * step;
            const float u0 = float(x) / cells, v0 = float(z) / cells, d = 1.0f / cells;
            // Seen from above (looking down -y with +z up the screen), this runs clockwise.
            const uint32_t a = b.Add({x0, 0, z0}, {u0, v0});
            const uint32_t c = b.Add({x0, 0, z0 + step}, {u0, v0 + d});
            const uint32_t e = b.Add({x0 + step, 0, z0 + step}, {u0 + d, v0 + d});
            const uint32_t f = b.Add({x0 + step, 0, z0}, {u0 + d, v0});
            b.QuadCw(a, c, e, f);
        }
    }
    return b.Done("Plane");
}

// The front faces -z, as the corners run clockwise when seen from that side.
Mesh Mesh::Quad() {
    Builder b;
    const uint32_t bl = b.Add({-0.5f, -0.5f, 0}, {0, 0});
    const uint32_t tl = b.Add({-0.5f, 0.5f, 0}, {0, 1});
    const uint32_t tr = b.Add({0.5f, 0.5f, 0}, {1, 1});
    const uint32_t br = b.Add({0.5f, -0.5f, 0}, {1, 0});
    b.QuadCw(bl, tl, tr, br);
    return b.Done("Quad");
}

const std::vector<std::string>& Mesh::BuiltinNames() {
    static const std::vector<std::string> names{"Cube", "Sphere", "Capsule", "Cylinder", "Cone", "Plane", "Quad"};
    return names;
}

// The map is filled on the first call and never changed after, so the returned pointers stay valid
// until static destruction.
const Mesh* Mesh::Builtin(std::string_view name) {
    static const std::map<std::string, std::unique_ptr<Mesh>> meshes = [] {
        std::map<std::string, std::unique_ptr<Mesh>> m;
        m["cube"] = std::make_unique<Mesh>(Cube());
        m["sphere"] = std::make_unique<Mesh>(Sphere());
        m["capsule"] = std::make_unique<Mesh>(Capsule());
        m["cylinder"] = std::make_unique<Mesh>(Cylinder());
        m["cone"] = std::make_unique<Mesh>(Cone());
        m["plane"] = std::make_unique<Mesh>(Plane());
        m["quad"] = std::make_unique<Mesh>(Quad());
        // Far away, a round shape of a few pixels reads the same with far fewer faces.
        m["~sphere"] = std::make_unique<Mesh>(Sphere(8, 4));
        m["~capsule"] = std::make_unique<Mesh>(Capsule(8, 2));
        m["~cylinder"] = std::make_unique<Mesh>(Cylinder(8));
        m["~cone"] = std::make_unique<Mesh>(Cone(8));
        // The unique_ptrs keep each mesh at a fixed address, so these links survive the map being
        // returned.
        for (const char* round : {"sphere", "capsule", "cylinder", "cone"})
            m[round]->coarse_ = m[std::string("~") + round].get();
        return m;
    }();
    std::string key(name);
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    const auto it = meshes.find(key);
    // The coarse versions are reachable only through coarse_; asking for "~cone" by name gives
    // null, while "CONE" finds the full shape.
    return it == meshes.end() || key[0] == '~' ? nullptr : it->second.get();
}

}  // namespace engine
