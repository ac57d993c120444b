#include "engine/render/MeshRenderer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Matrix4x4.h"
#include "engine/platform/Log.h"
#include "engine/reflect/Register.h"

namespace engine {

LS_REGISTER(MeshFilter)
void MeshFilter::Reflect(TypeBuilder<MeshFilter>& t) { t.LS_FIELD(mesh); }

LS_REGISTER(MeshRenderer)
void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>&) {}

const Mesh* MeshFilter::sharedMesh() const {
    if (custom_) return custom_.get();
    if (mesh.empty()) return nullptr;
    if (resolved_ && resolvedName_ == mesh) return resolved_;
    const Mesh* m = Mesh::Builtin(mesh);
    if (m) {
        resolvedName_ = mesh;
        resolved_ = m;
    }
    if (!m && reported_ != mesh) {
        reported_ = mesh;
        Log::Warning("MeshFilter on \"" + gameObject->path() + "\": no mesh named \"" + mesh + "\"");
    }
    return m;
}

const Mesh* MeshRenderer::meshToDraw() const {
    const MeshFilter* f = GetComponent<MeshFilter>();
    return f ? f->sharedMesh() : nullptr;
}

bool MeshRenderer::GetWorldBounds(Bounds& out) const {
    const Mesh* m = meshToDraw();
    if (!m || m->vertices.empty()) return false;
    // Exact equality: the cache must never hand out the box of a place the object has left.
    const auto same = [](Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
    const Bounds& b = m->bounds();
    BoundsCache& c = cache_;
    if (c.valid && c.mesh == m && c.version == m->version() && c.moves == transform->changeCount() &&
        same(c.local.center, b.center) && same(c.local.extents, b.extents)) {
        out = c.box;
        return true;
    }
    // The local box through the object's rotation and scale: the extents grow by the
    // absolute values of the matrix.
    const Matrix4x4 w = Matrix4x4::TRS(transform->position(), transform->rotation(), transform->lossyScale());
    out.center = w.MultiplyPoint3x4(b.center);
    for (int r = 0; r < 3; ++r) {
        float e = 0;
        for (int col = 0; col < 3; ++col) e += std::fabs(w(r, col)) * b.extents[col];
        out.extents[r] = e;
    }
    // The count after the reads above: they leave the transform clean.
    c = {m, m->version(), b, transform->changeCount(), true, out};
    return true;
}

}  // namespace engine
