/*
 * Walks the fields of a reflected type and hands each one to its codec. Reading follows the
 * members of the JSON object, so a field it does not mention keeps its value, while writing
 * follows the type's own field list. Remapping and TypeHasRefs share one cached list of the fields
 * that can hold references.
 */
#include "engine/reflect/Codec.h"

#include <unordered_map>

#include "engine/core/GameObject.h"

namespace engine {

bool ReadFields(const TypeInfo& type, void* self, const json::Value& obj, LoadContext& ctx) {
    bool ok = true;
    for (const json::Member& m : obj.members()) {
        const FieldInfo* f = type.FindField(m.key);
        if (!f) {
            // Fail stands left of && so that it runs even after an earlier error; one pass then
            // reports every bad member.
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

const std::vector<const FieldInfo*>& RefFields(const TypeInfo& type) {
    if (!type.refFieldsKnown) {
        type.refFields.clear();
        for (const TypeInfo* t = &type; t; t = t->base)
            for (const FieldInfo& f : t->fields)
                if (f.codec->hasRefs) type.refFields.push_back(&f);
        // The list is not rebuilt after this, so a field registered later would never be remapped.
        type.refFieldsKnown = true;
    }
    return type.refFields;
}

void RemapFields(const TypeInfo& type, void* self) {
    for (const FieldInfo* f : RefFields(type)) f->codec->remap(f->address(self));
}

bool TypeHasRefs(const TypeInfo& type) { return !RefFields(type).empty(); }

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
