// Built-in meshes: flat faces, outward winding, the engine's primitive sizes.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Mesh.h"

using namespace engine;

namespace {

// Checks the meshes that Mesh::Builtin hands out by name, and two ways of changing a Mesh by hand.
// The parameterised suite takes an Expect row and walks the mesh triangle by triangle, comparing
// stored normals with the face its corners span. The plain tests after it hold what differs
// between shapes: front side, counts, coarse versions and name lookup. The MeshEditing tests work
// on local Mesh objects, so the meshes behind the built-in pointers stay as they are.
struct Expect {
    const char* name;
    Vector3 size;   // bounds size
    bool closed;    // a solid whose faces all point away from its centre
};

class BuiltinMesh : public ::testing::TestWithParam<Expect> {};

TEST_P(BuiltinMesh, HasFlatOutwardFacesAndTheEngineSize) {
    const Expect e = GetParam();
    const Mesh* m = Mesh::Builtin(e.name);
    ASSERT_NE(m, nullptr);
    ASSERT_FALSE(m->triangles.empty());
    // Three indexes make a triangle. This and the range check stop the test on failure, because
    // the loop below reads three indexes per step and uses them on vertices unchecked.
    ASSERT_EQ(m->triangles.size() % 3, 0u);
    for (uint32_t i : m->triangles) ASSERT_LT(i, m->vertices.size());
    EXPECT_EQ(m->normals.size(), m->vertices.size());
    EXPECT_EQ(m->uv.size(), m->vertices.size());
    EXPECT_TRUE(m->bounds().size() == e.size) << m->bounds().size().x << " " << m->bounds().size().y << " "
                                              << m->bounds().size().z;
    for (std::size_t t = 0; t < m->triangles.size(); t += 3) {
        const Vector3 a = m->vertices[m->triangles[t]], b = m->vertices[m->triangles[t + 1]],
                      c = m->vertices[m->triangles[t + 2]];
        // The order of a, b and c decides which way this vector points, so it stands for the
        // winding. Its length is twice the area, which is why a near-zero length means a
        // degenerate triangle with no usable direction.
        const Vector3 face = Vector3::Cross(b - a, c - a);
        ASSERT_GT(face.magnitude(), 1e-6f) << "degenerate triangle " << t / 3;
        const Vector3 n = face.normalized();
        for (int k = 0; k < 3; ++k) {
            const Vector3 vn = m->normals[m->triangles[t + k]];
            EXPECT_NEAR(vn.magnitude(), 1.0f, 1e-4f);
            // Both vectors have length one, so 0.9999 allows about 0.8 degrees between them. A
            // normal smoothed across neighbouring faces would fail, and so would a triangle wound
            // against its normal.
            EXPECT_GT(Vector3::Dot(vn, n), 0.9999f) << "normal not flat on triangle " << t / 3;
        }
        if (e.closed) {
            // From a centre inside a convex solid, each face lies in the direction its outward
            // normal points, so the product is positive. Plane and Quad have their centre in their
            // own surface, where it would be zero; hence the closed flag.
            const Vector3 centroid = (a + b + c) / 3.0f;
            EXPECT_GT(Vector3::Dot(n, centroid - m->bounds().center), 0.0f) << "triangle " << t / 3 << " faces inwards";
        }
        for (int k = 0; k < 3; ++k) {
            const Vector2 uv = m->uv[m->triangles[t + k]];
            EXPECT_TRUE(uv.x >= -1e-6f && uv.x <= 1 + 1e-6f && uv.y >= -1e-6f && uv.y <= 1 + 1e-6f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Primitives, BuiltinMesh,
                         ::testing::Values(Expect{"Cube", {1, 1, 1}, true}, Expect{"Sphere", {1, 1, 1}, true},
                                           Expect{"Capsule", {1, 2, 1}, true}, Expect{"Cylinder", {1, 2, 1}, true},
                                           Expect{"Cone", {1, 2, 1}, true}, Expect{"Plane", {10, 0, 10}, false},
                                           Expect{"Quad", {1, 1, 0}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BuiltinMeshes, OpenShapesFaceTheirFront) {
    // The suite above ties winding to the normals, so fixing the normals here also fixes the side
    // from which the triangles are seen.
    for (const Vector3& n : Mesh::Builtin("Plane")->normals) EXPECT_TRUE(n == Vector3::up);
    for (const Vector3& n : Mesh::Builtin("Quad")->normals) EXPECT_TRUE(n == Vector3::back);
}

TEST(BuiltinMeshes, LowPolyCounts) {
    EXPECT_EQ(Mesh::Builtin("Cube")->triangles.size(), 36u);   // 6 faces, 2 triangles each
    // Six faces of four corners each: corners are not shared between faces, as each face needs its
    // own normal.
    EXPECT_EQ(Mesh::Builtin("Cube")->vertices.size(), 24u);    // the corners of a face are shared
    EXPECT_EQ(Mesh::Builtin("Quad")->triangles.size(), 6u);
    EXPECT_EQ(Mesh::Builtin("Plane")->triangles.size(), 600u);  // 10 x 10 cells
    // A cylinder of 12 sides: two triangles per side and one per side on each cap; four
    // corners per side, and on each cap the centre and a ring (with the seam vertex twice, as
    // its two ends have different uv).
    EXPECT_EQ(Mesh::Builtin("Cylinder")->triangles.size(), 12u * 4 * 3);
    // 48 side corners and 14 per cap, the centre plus a ring of 13, give 76.
    EXPECT_EQ(Mesh::Builtin("Cylinder")->vertices.size(), 12u * 4 + 2 * 14);
    EXPECT_EQ(Mesh::Builtin("Cone")->triangles.size(), 12u * 2 * 3);
    // A sphere's pole rows are fans: the zero-area halves of their quads are dropped.
    EXPECT_EQ(Mesh::Builtin("Sphere")->triangles.size(), (12u * 2 * 6 - 2 * 12) * 3);
}

TEST(BuiltinMeshes, RoundShapesHaveACoarseVersionOfTheSameSize) {
    for (const char* name : {"Sphere", "Capsule", "Cylinder", "Cone"}) {
        const Mesh* fine = Mesh::Builtin(name);
        ASSERT_NE(fine->coarse(), nullptr) << name;
        // The coarse mesh may have at most two thirds of the fine one's indexes: for the sphere's
        // 360 that is 240.
        EXPECT_LE(fine->coarse()->triangles.size() * 3, fine->triangles.size() * 2) << name;
        EXPECT_TRUE(fine->coarse()->bounds().size() == fine->bounds().size()) << name;
    }
    EXPECT_EQ(Mesh::Builtin("Cube")->coarse(), nullptr);
}

TEST(BuiltinMeshes, LookupIgnoresCaseAndRefusesOtherNames) {
    // These compare pointers, so both spellings must lead to the same mesh object and not to an
    // equal copy.
    EXPECT_EQ(Mesh::Builtin("sphere"), Mesh::Builtin("Sphere"));
    EXPECT_EQ(Mesh::Builtin("CUBE"), Mesh::Builtin("Cube"));
    EXPECT_EQ(Mesh::Builtin("Teapot"), nullptr);
    EXPECT_EQ(Mesh::Builtin(""), nullptr);
    for (const std::string& n : Mesh::BuiltinNames()) EXPECT_NE(Mesh::Builtin(n), nullptr) << n;
}

TEST(MeshEditing, MakeFlatSplitsSharedVerticesAndKeepsColours) {
    Mesh m;
    // Two triangles sharing an edge, folded 90 degrees.
    m.vertices = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}};
    m.uv = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    m.colors = {Color::red, Color::green, Color::blue, Color::white};
    m.triangles = {0, 1, 2, 0, 3, 1};
    m.MakeFlat();
    ASSERT_EQ(m.vertices.size(), 6u);
    // The first triangle's edges are (0,1,0) and (1,0,0), whose cross product is (0,0,-1). After
    // the split, entries 0 to 2 belong to it and 3 to 5 to the second triangle.
    EXPECT_TRUE(m.normals[0] == Vector3(0, 0, -1));
    EXPECT_TRUE(m.normals[3] == Vector3(-1, 0, 0));
    // Entry 4 is the second corner of the second triangle, which was vertex 3, so it must carry
    // that vertex's white and its uv (1,1).
    EXPECT_TRUE(m.colors[4] == Color::white);
    EXPECT_TRUE(m.uv[4] == Vector2(1, 1));
    m.RecalculateBounds();
    EXPECT_TRUE(m.bounds().min() == Vector3(0, 0, 0));
    EXPECT_TRUE(m.bounds().max() == Vector3(1, 1, 1));
}

TEST(MeshEditing, ChangesAndCopiesBumpTheVersion) {
    Mesh a = Mesh::Quad();
    const uint32_t v = a.version();
    a.MarkChanged();
    EXPECT_NE(a.version(), v);
    Mesh b;
    const uint32_t vb = b.version();
    b = a;
    // Assignment must change the target's own version, so that anything comparing versions of b
    // notices the new contents.
    EXPECT_NE(b.version(), vb);
    EXPECT_EQ(b.triangles, a.triangles);
}

}  // namespace
