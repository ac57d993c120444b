#include "engine/scene/Instantiate.h"

#include "engine/loop/World.h"
#include "engine/platform/Log.h"
#include "engine/reflect/Codec.h"

namespace engine {

namespace {

void CopyFields(const TypeInfo& type, Object* dst, Object* src) {
    for (const TypeInfo* t = &type; t; t = t->base)
        for (const FieldInfo& f : t->fields) {
            if (f.copyBetween) f.copyBetween(dst, src);
            else f.codec->copy(f.address(dst), f.address(src));
        }
}

}  // namespace

// Builds the copy outside every scene. Each original remembers its copy in copyScratch_ so
// the handle remapping afterwards is one pointer read per handle.
struct Instantiator::CopyJob {
    std::vector<Object*> originals;

    GameObject* CopyTree(GameObject* src, Scene* scene) {
        auto* dst = new GameObject(GameObject::Detached{}, src->name, src->transform_->type(), src->components_.size());
        dst->tag = src->tag;
        dst->layer = src->layer;
        dst->activeSelf_ = src->activeSelf_;
        dst->scene_ = scene;
        src->copyScratch_ = dst;
        originals.push_back(src);

        CopyFields(src->transform_->type(), dst->transform_, src->transform_);
        src->transform_->copyScratch_ = dst->transform_;
        originals.push_back(src->transform_);

        for (std::size_t i = 1; i < src->components_.size(); ++i) {
            Component* c = src->components_[i];
            if (c->dying_ || !c->type().create) continue;
            Component* copy = c->type().create();
            copy->gameObject = dst;
            copy->transform = dst->transform_;
            copy->enabledFlag_ = c->enabledFlag_;
            CopyFields(c->type(), copy, c);
            dst->components_.push_back(copy);
            c->copyScratch_ = copy;
            originals.push_back(c);
        }
        auto& kids = src->transform_->children_;
        dst->transform_->children_.reserve(kids.size());
        for (Transform* child : kids) {
            if (child->gameObject->dying_) continue;
            GameObject* c = CopyTree(child->gameObject, scene);
            c->transform_->parent_ = dst->transform_;
            dst->transform_->children_.push_back(c->transform_);
        }
        return dst;
    }

    static void Remap(GameObject* go) {
        for (Component* c : go->components_)
            if (TypeHasRefs(c->type())) RemapFields(c->type(), c);
        for (Transform* child : go->transform_->children_) Remap(child->gameObject);
    }

    ~CopyJob() {
        for (Object* o : originals) o->copyScratch_ = nullptr;
    }
};

GameObject* Instantiator::Build(GameObject* original, Scene* scene, Transform* parent) {
    CopyJob job;
    GameObject* copy = job.CopyTree(original, scene);
    CopyJob::Remap(copy);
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
    if (position) {
        t->SetPosition(*position);
        t->SetRotation(*rotation);
    } else if (parent && worldPositionStays) {
        // The whole world placement stays, as with SetParent(parent, true): scale too.
        const Transform* from = original->transform_;
        t->SetPosition(from->position());
        t->SetRotation(from->rotation());
        const Vector3 ws = from->lossyScale(), ps = parent->lossyScale();
        auto ratio = [](float w, float p) { return p == 0.0f ? 0.0f : w / p; };
        t->SetLocalScale({ratio(ws.x, ps.x), ratio(ws.y, ps.y), ratio(ws.z, ps.z)});
    }
    w.RefreshActivity(copy);
    return copy;
}

GameObject* Instantiator::CloneInto(GameObject* original, Scene* scene, Transform* parent) {
    if (!original) return nullptr;
    GameObject* copy = Build(original, scene, parent);
    World::Get().RefreshActivity(copy);
    return copy;
}

}  // namespace engine
