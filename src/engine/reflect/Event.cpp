/*
 * Runs the calls a scene binds to an event and converts the list of calls from and to JSON. Read
 * turns component and method names into TypeInfo and MethodInfo pointers, so Invoke needs no name
 * lookup. The target handle is filled separately, by the setter that Read passes to
 * ctx.RequestRef. Remap repoints the targets of a copied list at the copied objects.
 */
#include "engine/reflect/Event.h"

#include "engine/loop/World.h"
#include "engine/platform/Log.h"

namespace engine {

void EventList::Invoke(const Variant& value) const {
    // Copy everything first: a handler may rebind the list (a panel rebuilding its buttons) or
    // destroy the object that owns it (a popup closing itself).
    const std::vector<EventCall> bound = calls;
    // The code listeners need copies too, since a bound call may add to or clear those vectors,
    // which would break the loops below.
    const auto plain = plain_;
    const auto valued = valued_;
    for (const EventCall& call : bound) {
        // The handle is read at the call's turn, not up front, because an earlier call in this
        // same loop may have destroyed the target.
        GameObject* go = call.target.get();
        if (!go || !call.component || !call.method) continue;
        Component* c = go->GetComponent(*call.component);
        if (!c) {
            Log::Warning("Event target '" + go->path() + "' has no " + call.component->name + " component");
            continue;
        }
        // The method's thunk converts this to its parameter type, so the kinds need not match: an
        // int 3 reaches a float parameter as 3.0f.
        const Variant& arg = call.dynamic ? value : call.arg;
        World::Guard(c, call.method->name.c_str(), [&] { call.method->invoke(c, arg); });
    }
    for (const auto& f : plain) f();
    for (const auto& f : valued) f(value);
}

// Keeps the JSON number's own kind: 2 is stored as an int and 2.5 as a float. Null counts as no
// argument; arrays and objects are refused.
static bool ReadArg(const json::Value& v, Variant& out, LoadContext& ctx) {
    switch (v.type()) {
        case json::Type::Null: out = std::monostate{}; return true;
        case json::Type::Bool: out = v.asBool(); return true;
        case json::Type::Int: out = int(v.asInt()); return true;
        case json::Type::Float: out = float(v.asDouble()); return true;
        case json::Type::String: out = v.asString(); return true;
        default: return ctx.Fail(v, "an event argument is a bool, number or string");
    }
}

// A bad entry is reported and the loop goes on, so one load lists the faults of several calls.
bool Codec<EventList>::Read(void* field, const json::Value& v, LoadContext& ctx) {
    auto& list = *static_cast<EventList*>(field);
    list.calls.clear();
    if (!v.isArray()) return ctx.Fail(v, "expected a list of calls");
    // Sized once before the loop because RequestRef is given the address of each element's target;
    // growing the vector later would move the elements and leave those addresses dangling.
    list.calls.resize(v.size());
    bool ok = true;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const json::Value& c = v[i];
        EventCall& call = list.calls[i];
        if (!c.isObject()) {
            ok = ctx.Fail(c, "expected a call {\"target\", \"component\", \"method\"}");
            continue;
        }
        for (const json::Member& m : c.members()) {
            if (m.key != "target" && m.key != "component" && m.key != "method" && m.key != "arg" && m.key != "dynamic")
                ok = ctx.Fail(m.value, "unknown field \"" + m.key + "\" of an event call");
        }
        const json::Value* target = c.find("target");
        const json::Value* component = c.find("component");
        const json::Value* method = c.find("method");
        if (!target || !component || !component->isString() || !method || !method->isString()) {
            ok = ctx.Fail(c, "an event call needs \"target\", \"component\" and \"method\"");
            continue;
        }
        // The component comes before the method because the method is searched on that type and
        // its bases.
        call.component = TypeRegistry::Find(component->asString());
        if (!call.component || !call.component->isComponent) {
            ok = ctx.Fail(*component, "unknown component type \"" + component->asString() + "\"");
            continue;
        }
        call.method = call.component->FindMethod(method->asString());
        if (!call.method) {
            ok = ctx.Fail(*method, call.component->name + " has no method \"" + method->asString() + "\"");
            continue;
        }
        // ReadArg stands on the left of && so that it runs even after an earlier failure, while
        // that failure still keeps ok false.
        if (const json::Value* arg = c.find("arg")) ok = ReadArg(*arg, call.arg, ctx) && ok;
        if (const json::Value* dyn = c.find("dynamic")) {
            if (!dyn->isBool()) ok = ctx.Fail(*dyn, "expected true or false");
            else call.dynamic = dyn->asBool();
        }
        ctx.RequestRef(*target, GameObject::StaticType(), &call.target,
                       [](void* f, Object* o) { *static_cast<Ref<GameObject>*>(f) = static_cast<GameObject*>(o); });
    }
    return ok;
}

json::Value Codec<EventList>::Write(const void* field) {
    const auto& list = *static_cast<const EventList*>(field);
    json::Value out = json::Value::Array();
    for (const EventCall& call : list.calls) {
        json::Value c = json::Value::Object();
        c.set("target", call.target ? json::Value(call.target->path()) : json::Value());
        c.set("component", json::Value(call.component ? call.component->name : std::string()));
        c.set("method", json::Value(call.method ? call.method->name : std::string()));
        // Invoke ignores arg when dynamic is set, so only one of the two is written.
        if (call.dynamic) c.set("dynamic", json::Value(true));
        else if (!std::holds_alternative<std::monostate>(call.arg)) c.set("arg", json::Value(VariantText(call.arg)));
        out.push_back(std::move(c));
    }
    return out;
}

// Only the target differs between copies; component and method point to type data that every
// instance shares.
void Codec<EventList>::Remap(void* field) {
    auto& list = *static_cast<EventList*>(field);
    for (EventCall& call : list.calls) {
        Object* o = call.target.get();
        Object* m = RemapCopy(o);
        // An object that RemapCopy returns unchanged keeps its handle as it is.
        if (m != o) call.target = static_cast<GameObject*>(m);
    }
}

}  // namespace engine
