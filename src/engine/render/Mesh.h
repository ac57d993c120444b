#pragma once
// Triangle meshes and the built-in primitives. The house style is low-poly and flat-shaded,
// so the vertices of a built-in mesh belong to one flat face each (a triangle, a quad, a cap)
// and carry that face's normal.
//
// Winding: seen from outside, a front face runs clockwise on screen (left-handed axes), so
// Cross(b - a, c - a) points out of the solid.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// Axis-aligned box, kept as centre and half size.
struct Bounds {
    Vector3 center;
    Vector3 extents;

    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.0f; }
    static Bounds MinMax(Vector3 lo, Vector3 hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
    void Encapsulate(Vector3 p);
};

class Mesh {
public:
    Mesh() = default;
    ~Mesh();
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);

    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<Color> colors;        // optional: one per vertex, white when empty
    std::vector<uint32_t> triangles;  // three indices per triangle

    const Bounds& bounds() const { return bounds_; }
    void RecalculateBounds();
    // One normal per vertex from the faces using it (flat for meshes whose triangles share no
    // vertices).
    void RecalculateNormals();
    // Gives every triangle its own vertices so each face is lit evenly.
    void MakeFlat();
    // Call after changing the arrays so the GPU copy is refreshed at the next draw.
    void MarkChanged() { ++version_; }
    uint32_t version() const { return version_; }

    // The shared built-in meshes: "Cube", "Sphere", "Capsule", "Cylinder", "Cone", "Plane",
    // "Quad" (case-insensitive). Null for any other name.
    static const Mesh* Builtin(std::string_view name);
    static const std::vector<std::string>& BuiltinNames();

    // Generators (sizes as the engine's primitives: unit cube, sphere of diameter 1, capsule
    // and cylinder 2 high and 1 wide, cone 2 high with a base of diameter 1, plane 10 x 10 on
    // the ground facing up, quad 1 x 1 facing -z).
    static Mesh Cube();
    static Mesh Sphere(int segments = 12, int rings = 6);
    static Mesh Capsule(int segments = 12, int capRings = 3);
    static Mesh Cylinder(int segments = 12);
    static Mesh Cone(int segments = 12);
    static Mesh Plane(int cells = 10);
    static Mesh Quad();

    // A version with fewer faces for far-away draws (built-in round shapes), or null.
    const Mesh* coarse() const { return coarse_; }

    // GPU copy, managed by the renderer.
    struct Gpu {
        unsigned vao = 0, vbo = 0, ebo = 0;
        uint32_t version = 0;
        int indexCount = 0;
        unsigned generation = 0;  // the GL context it was made in
        bool uploaded = false;
    };
    mutable Gpu gpu;
    // Frees the GPU copy (the renderer calls this before the context goes away).
    void ReleaseGpu() const;

private:
    Bounds bounds_;
    const Mesh* coarse_ = nullptr;
    uint32_t version_ = 1;
};

}  // namespace engine
