#pragma once
// A mesh on an object: MeshFilter says which, MeshRenderer draws it with its material.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshFilter : public Component {
    LS_OBJECT(MeshFilter, Component)
public:
    // A built-in mesh name: "Cube", "Sphere", "Capsule", "Cylinder", "Cone", "Plane", "Quad".
    std::string mesh;

    // The mesh to draw: one made in code, else the named built-in, else null (an unknown name
    // is logged once).
    const Mesh* sharedMesh() const;
    // Gives this filter a mesh made in code (it is not part of scene files or copies).
    void SetMesh(std::shared_ptr<Mesh> m) { custom_ = std::move(m); }

private:
    std::shared_ptr<Mesh> custom_;
    mutable std::string reported_;
    // The built-in last resolved, for the name it was resolved for: the lookup folds case and
    // searches a map, which is too slow to repeat for every renderer every frame.
    mutable std::string resolvedName_;
    mutable const Mesh* resolved_ = nullptr;
};

class MeshRenderer : public Renderer {
    LS_OBJECT(MeshRenderer, Renderer)
public:
    bool GetWorldBounds(Bounds& out) const override;
    const Mesh* meshToDraw() const override;

private:
    // The world box last worked out and what it came from: most renderers stand still, and
    // the box is asked for every frame.
    struct BoundsCache {
        const Mesh* mesh = nullptr;
        uint32_t version = 0;
        Bounds local;
        uint32_t moves = 0;  // the transform's change count the box was worked out at
        bool valid = false;
        Bounds box;
    };
    mutable BoundsCache cache_;
};

}  // namespace engine
