#include "engine/render/MeshRenderer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Matrix4x4.h"
#include "engine/platform/Log.h"
#include "engine/reflect/Register.h"

namespace engine {

LS_REGISTER(MeshFilter)
void MeshFilter::Reflect(TypeBuilder<MeshFilter>& t) { t.base<Component>().field<&MeshFilter::mesh>("mesh"); }

LS_REGISTER(MeshRenderer)
void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) { t.base<Renderer>(); }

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
    // The local box through the object's rotation and scale: the extents grow by the
    // absolute values of the matrix.
    const Matrix4x4 w = Matrix4x4::TRS(transform->position(), transform->rotation(), transform->lossyScale());
    const Bounds& b = m->bounds();
    out.center = w.MultiplyPoint3x4(b.center);
    for (int r = 0; r < 3; ++r) {
        float e = 0;
        for (int c = 0; c < 3; ++c) e += std::fabs(w(r, c)) * b.extents[c];
        out.extents[r] = e;
    }
    return true;
}

}  // namespace engine
