#include "engine/reflect/Codec.h"

#include <unordered_map>

#include "engine/core/GameObject.h"

namespace engine {

bool ReadFields(const TypeInfo& type, void* self, const json::Value& obj, LoadContext& ctx) {
    bool ok = true;
    for (const json::Member& m : obj.members()) {
        const FieldInfo* f = type.FindField(m.key);
        if (!f) {
            ok = ctx.Fail(m.value, "unknown field \"" + m.key + "\" of " + type.name) && ok;
            continue;
        }
        ok = f->codec->read(f->address(self), m.value, ctx) && ok;
    }
    return ok;
}

json::Value WriteFields(const TypeInfo& type, const void* self) {
    json::Value out = json::Value::Object();
    for (const FieldInfo* f : type.AllFields())
        out.set(f->name, f->codec->write(f->address(const_cast<void*>(self))));
    return out;
}

void RemapFields(const TypeInfo& type, void* self) {
    for (const TypeInfo* t = &type; t; t = t->base)
        for (const FieldInfo& f : t->fields)
            if (f.codec->hasRefs) f.codec->remap(f.address(self));
}

bool TypeHasRefs(const TypeInfo& type) {
    if (type.hasRefs >= 0) return type.hasRefs != 0;
    type.hasRefs = 0;
    for (const TypeInfo* t = &type; t; t = t->base)
        for (const FieldInfo& f : t->fields)
            if (f.codec->hasRefs) type.hasRefs = 1;
    return type.hasRefs != 0;
}

std::string RefTargetText(const Object* target) {
    if (!target) return {};
    if (target->type().IsA(GameObject::StaticType())) return static_cast<const GameObject*>(target)->path();
    if (target->type().IsA(Component::StaticType())) {
        const auto* c = static_cast<const Component*>(target);
        return c->gameObject->path() + " (" + c->type().name + ")";
    }
    return target->type().name;
}

}  // namespace engine
