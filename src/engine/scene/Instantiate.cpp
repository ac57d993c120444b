/*
 * Copies a GameObject with its components and children, then points the handles inside the copy at
 * the copied objects. Clone and CloneInto both go through Build, which makes the whole tree
 * detached, remaps it, and only then links it to a parent or to the scene's roots. CopyJob carries
 * the state of one copy, and its destructor clears the marks left on the originals.
 */
#include "engine/scene/Instantiate.h"

#include "engine/loop/World.h"
#include "engine/platform/Log.h"
#include "engine/reflect/Codec.h"

namespace engine {

namespace {

// Walks from the type up through its bases, so inherited fields are copied too. A field's own
// copyBetween takes precedence over its codec.
void CopyFields(const TypeInfo& type, Object* dst, Object* src) {
    for (const TypeInfo* t = &type; t; t = t->base)
        for (const FieldInfo& f : t->fields) {
            if (f.copyBetween) f.copyBetween(dst, src);
            else f.codec->copy(f.address(dst), f.address(src));
        }
}

}  // namespace

// Builds the copy outside every scene. Each original remembers its copy in copyScratch_ so
// the handle remapping afterwards is one pointer read per handle. The copies that hold handles
// are listed as they are made, so remapping is one flat pass over them alone.
struct Instantiator::CopyJob {
    struct Pending {
        Object* copy;
        const TypeInfo* type;
    };
    std::vector<Object*> originals;
    std::vector<Pending> withRefs;

    // The lists keep their capacity from one copy to the next: a copy is made between two
    // frames many times over, and growing fresh lists each time showed up in profiles.
    static inline std::vector<Object*> spareOriginals;
    static inline std::vector<Pending> spareWithRefs;

    // Takes the spare lists over; a copy started while another runs finds them empty and grows its
    // own.
    CopyJob() : originals(std::move(spareOriginals)), withRefs(std::move(spareWithRefs)) {
        originals.clear();
        withRefs.clear();
    }

    // Marks the original for remapping and lists it for clean-up; only types with handles join the
    // Remap pass.
    void Copied(Object* original, Object* copy, const TypeInfo& type) {
        original->copyScratch_ = copy;
        originals.push_back(original);
        if (TypeHasRefs(type)) withRefs.push_back({copy, &type});
    }

    GameObject* CopyTree(GameObject* src, Scene* scene) {
        const TypeInfo& transformType = src->transform_->type();
        auto* dst = new GameObject(GameObject::Detached{}, src->name, transformType, src->components_.size());
        dst->tag = src->tag;
        dst->layer = src->layer;
        dst->activeSelf_ = src->activeSelf_;
        dst->scene_ = scene;
        src->copyScratch_ = dst;
        originals.push_back(src);

        CopyFields(transformType, dst->transform_, src->transform_);
        Copied(src->transform_, dst->transform_, transformType);

        // Slot 0 is the transform, copied above.
        for (std::size_t i = 1; i < src->components_.size(); ++i) {
            Component* c = src->components_[i];
            const TypeInfo& type = c->type();
            // Components being destroyed, or of a type without a factory, are left out and get no
            // copyScratch_ mark.
            if (c->dying_ || !type.create) continue;
            Component* copy = type.create();
            copy->gameObject = dst;
            copy->transform = dst->transform_;
            copy->enabledFlag_ = c->enabledFlag_;
            CopyFields(type, copy, c);
            dst->components_.push_back(copy);
            if (type.hearsVisibility) ++dst->visibilityHearers_;
            Copied(c, copy, type);
        }
        auto& kids = src->transform_->children_;
        dst->transform_->children_.reserve(kids.size());
        for (Transform* child : kids) {
            if (child->gameObject->dying_) continue;
            GameObject* c = CopyTree(child->gameObject, scene);
            // Both sides are linked by hand, parent and child list, which keeps the original order
            // of siblings.
            c->transform_->parent_ = dst->transform_;
            dst->transform_->children_.push_back(c->transform_);
        }
        return dst;
    }

    // Waits for the whole tree, because a handle may point to an object copied later, such as a
    // younger sibling.
    void Remap() {
        for (const Pending& p : withRefs) RemapFields(*p.type, p.copy);
    }

    ~CopyJob() {
        // A leftover mark would send handles of a later copy to objects of this one.
        for (Object* o : originals) o->copyScratch_ = nullptr;
        originals.clear();
        withRefs.clear();
        spareOriginals = std::move(originals);
        spareWithRefs = std::move(withRefs);
    }
};

GameObject* Instantiator::Build(GameObject* original, Scene* scene, Transform* parent) {
    CopyJob job;
    GameObject* copy = job.CopyTree(original, scene);
    job.Remap();
    copy->isTemplate_ = false;
    if (parent) {
        copy->transform_->parent_ = parent;
        parent->children_.push_back(copy->transform_);
    } else {
        World::Get().AttachRoot(copy, scene);
    }
    return copy;
}

GameObject* Instantiator::Clone(GameObject* original, Transform* parent, bool worldPositionStays,
                                const Vector3* position, const Quaternion* rotation) {
    if (!original) {
        Log::Error("The Object you want to instantiate is null.");
        return nullptr;
    }
    World& w = World::Get();
    Scene* scene = parent ? parent->gameObject->scene() : w.targetScene();
    GameObject* copy = Build(original, scene, parent);
    copy->name += "(Clone)";
    Transform* t = copy->transform_;
    // A rotation must be given whenever a position is; it is read without a check. With neither a
    // position nor worldPositionStays, the copied local values apply under the new parent.
    if (position) {
        t->SetPosition(*position);
        t->SetRotation(*rotation);
    } else if (parent && worldPositionStays) {
        // The whole world placement stays, as with SetParent(parent, true): scale too.
        const Transform* from = original->transform_;
        t->SetPosition(from->position());
        t->SetRotation(from->rotation());
        const Vector3 ws = from->lossyScale(), ps = parent->lossyScale();
        // An original of world scale 2 under a parent of scale 4 gets local scale 0.5; a zero
        // parent axis gives 0 instead of a division by zero.
        auto ratio = [](float w, float p) { return p == 0.0f ? 0.0f : w / p; };
        t->SetLocalScale({ratio(ws.x, ps.x), ratio(ws.y, ps.y), ratio(ws.z, ps.z)});
    }
    // Comes after naming and placing, so it works on the copy in its final position.
    w.RefreshActivity(copy);
    return copy;
}

// Unlike Clone it keeps the name and the local placement, and returns null without logging.
GameObject* Instantiator::CloneInto(GameObject* original, Scene* scene, Transform* parent) {
    if (!original) return nullptr;
    GameObject* copy = Build(original, scene, parent);
    World::Get().RefreshActivity(copy);
    return copy;
}

}  // namespace engine
