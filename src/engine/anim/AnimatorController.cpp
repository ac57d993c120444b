/*
 * Turns the JSON of a state machine into an AnimatorController and keeps the results in a cache
 * keyed by name. Load looks in the cache, then parses the file and hands the document to FromJson,
 * which reads parameters, states and transitions in that order, since transitions refer to the
 * other two by index. One Reader passes through the helpers and gathers their messages. Most
 * mistakes don't stop the reading, but a single one makes FromJson return null. Load then logs the
 * messages and caches a controller without states instead.
 */
#include "engine/anim/AnimatorController.h"

#include <map>

#include "engine/anim/FileReader.h"
#include "engine/platform/Log.h"
#include "engine/scene/Assets.h"

namespace engine {

namespace {

using animfile::Reader;

// Holds one reference to each loaded controller. The transparent std::less<> lets find take a
// string_view without building a std::string.
struct Cache {
    std::map<std::string, std::shared_ptr<AnimatorController>, std::less<>> controllers;
    uint32_t generation = 0;
};

// Every access to the cache goes through here, because this is where a changed asset generation is
// noticed and the old controllers dropped. Holders of a dropped controller keep it alive through
// their own shared_ptr.
Cache& TheCache() {
    static Cache cache;
    if (cache.generation != Assets::Generation()) {
        cache.controllers.clear();
        cache.generation = Assets::Generation();
    }
    return cache;
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// A missing name is reported at the enclosing object and a bad one at the value itself, so the
// message points at the nearest line there is. The other readers choose their place the same way.
bool ReadName(Reader& r, const json::Value& obj, const std::string& field, std::string& out) {
    const json::Value* n = obj.find("name");
    if (!n || !n->isString() || n->asString().empty()) return r.Fail(n ? *n : obj, field + ".name", "expected a name");
    out = n->asString();
    return true;
}

bool ReadParameter(Reader& r, const json::Value& v, const std::string& field, AnimatorParameter& p) {
    if (!v.isObject()) return r.Fail(v, field, "expected a parameter {\"name\", \"type\"}");
    // OnlyKeys reports unknown keys but does not stop this function: the parameter is still read,
    // and the recorded message rejects the controller at the end of FromJson.
    r.OnlyKeys(v, field, {"name", "type", "default"});
    if (!ReadName(r, v, field, p.name)) return false;
    const json::Value* type = v.find("type");
    static const std::pair<const char*, AnimatorParameterType> kTypes[] = {
        {"float", AnimatorParameterType::Float}, {"int", AnimatorParameterType::Int},
        {"bool", AnimatorParameterType::Bool}, {"trigger", AnimatorParameterType::Trigger}};
    bool known = false;
    if (type && type->isString())
        for (const auto& [name, t] : kTypes)
            if (type->asString() == name) {
                p.type = t;
                known = true;
            }
    if (!known) return r.Fail(type ? *type : v, field + ".type", "expected float, int, bool or trigger");
    // The default is read after the type because the type decides which field it fills and which
    // values are accepted.
    const json::Value* def = v.find("default");
    if (!def) return true;
    const std::string df = field + ".default";
    switch (p.type) {
        case AnimatorParameterType::Float: return r.Number(*def, df, p.defaultFloat);
        case AnimatorParameterType::Int:
            // The range is checked before the cast, so the int holds exactly what the file says:
            // 3000000000 is refused rather than narrowed.
            if (!def->isInt() || def->asInt() < INT32_MIN || def->asInt() > INT32_MAX)
                return r.Fail(*def, df, "expected a whole number");
            p.defaultInt = int(def->asInt());
            return true;
        case AnimatorParameterType::Bool:
            if (!def->isBool()) return r.Fail(*def, df, "expected true or false");
            p.defaultBool = def->asBool();
            return true;
        case AnimatorParameterType::Trigger: return r.Fail(*def, df, "a trigger has no default");
    }
    return true;
}

bool ReadState(Reader& r, const json::Value& v, const std::string& field, AnimatorStateDef& s) {
    if (!v.isObject()) return r.Fail(v, field, "expected a state {\"name\", \"clip\"}");
    r.OnlyKeys(v, field, {"name", "clip", "speed"});
    if (!ReadName(r, v, field, s.name)) return false;
    // Without "clip" the pointer stays null, which is allowed. A name that is present must pass
    // the check before it reaches the clip loader.
    if (const json::Value* clip = v.find("clip")) {
        if (!clip->isString() || !Assets::IsSafeName(clip->asString()))
            return r.Fail(*clip, field + ".clip", "expected a clip name");
        s.clip = AnimationClip::Load(clip->asString());
    }
    if (const json::Value* speed = v.find("speed")) return r.Number(*speed, field + ".speed", s.speed);
    return true;
}

bool ReadCondition(Reader& r, const AnimatorController& c, const json::Value& v, const std::string& field,
                   AnimatorCondition& cond) {
    if (!v.isObject()) return r.Fail(v, field, "expected a condition {\"param\": ...}");
    r.OnlyKeys(v, field, {"param", "is", "equals", "notEquals", "greater", "less"});
    const json::Value* param = v.find("param");
    if (!param || !param->isString()) return r.Fail(param ? *param : v, field + ".param", "expected a parameter name");
    // The condition keeps the parameter's index, not its name, so the order of c.parameters must
    // not change once transitions have been read.
    cond.parameter = c.FindParameter(param->asString());
    if (cond.parameter < 0) return r.Fail(*param, field + ".param", "unknown parameter " + Quoted(param->asString()));
    const AnimatorParameterType type = c.parameters[std::size_t(cond.parameter)].type;

    // Exactly one operator, and one that suits the parameter's type.
    const char* op = nullptr;
    const json::Value* operand = nullptr;
    // Operators are looked up in this fixed order, not in file order: for {"less": 5, "equals":
    // 3}, "equals" is taken and the message points at the 5 of "less".
    for (const char* k : {"is", "equals", "notEquals", "greater", "less"})
        if (const json::Value* o = v.find(k)) {
            if (op) return r.Fail(*o, field, "one operator per condition");
            op = k;
            operand = o;
        }
    const std::string of = op ? field + "." + op : field;
    const std::string opName = op ? op : "";
    switch (type) {
        case AnimatorParameterType::Trigger:
            if (op) return r.Fail(*operand, of, "a trigger condition has no operator");
            cond.mode = ConditionMode::If;
            return true;
        case AnimatorParameterType::Bool:
            if (opName != "is" || !operand->isBool()) return r.Fail(op ? *operand : v, of, "a bool condition is {\"is\": true|false}");
            cond.mode = operand->asBool() ? ConditionMode::If : ConditionMode::IfNot;
            return true;
        case AnimatorParameterType::Int:
            // Without an operator, operand is null, so the place of the error falls back to the
            // whole condition. Past this line operand can be dereferenced.
            if (!op || opName == "is") return r.Fail(op ? *operand : v, of, "an int condition needs equals, notEquals, greater or less");
            if (!operand->isInt()) return r.Fail(*operand, of, "expected a whole number");
            cond.threshold = float(operand->asInt());
            break;
        case AnimatorParameterType::Float:
            if (opName != "greater" && opName != "less")
                return r.Fail(op ? *operand : v, of, "a float condition needs greater or less");
            if (!r.Number(*operand, of, cond.threshold)) return false;
            break;
    }
    // Only int and float conditions get this far, and their cases have already refused unsuitable
    // operators, so the last branch can only be "less".
    if (opName == "equals") cond.mode = ConditionMode::Equals;
    else if (opName == "notEquals") cond.mode = ConditionMode::NotEqual;
    else if (opName == "greater") cond.mode = ConditionMode::Greater;
    else cond.mode = ConditionMode::Less;
    return true;
}

bool ReadTransition(Reader& r, const AnimatorController& c, const json::Value& v, const std::string& field,
                    AnimatorTransition& t) {
    if (!v.isObject()) return r.Fail(v, field, "expected a transition {\"from\", \"to\"}");
    r.OnlyKeys(v, field, {"from", "to", "when", "exitTime", "duration"});
    // Resolves a state name to its index. With allowAny the word "any" is taken before the lookup
    // and gives -1, so a "from" can never mean a state that is itself named "any". A "to" gets no
    // such treatment and must name a real state.
    auto state = [&](const char* key, int& out, bool allowAny) {
        const json::Value* s = v.find(key);
        const std::string f = field + "." + key;
        if (!s || !s->isString()) return r.Fail(s ? *s : v, f, "expected a state name");
        if (allowAny && s->asString() == "any") {
            out = -1;
            return true;
        }
        out = c.FindState(s->asString());
        if (out < 0) return r.Fail(*s, f, "unknown state " + Quoted(s->asString()));
        return true;
    };
    bool ok = state("from", t.from, true);
    // The call stands before && ok so that it runs even after "from" has failed, and both mistakes
    // are reported in one pass. The exitTime line below keeps the same order.
    ok = state("to", t.to, false) && ok;
    if (const json::Value* when = v.find("when")) {
        if (!when->isArray()) {
            ok = r.Fail(*when, field + ".when", "expected a list of conditions");
        } else {
            for (std::size_t i = 0; i < when->size(); ++i) {
                AnimatorCondition cond;
                if (ReadCondition(r, c, (*when)[i], field + ".when[" + std::to_string(i) + "]", cond))
                    t.conditions.push_back(cond);
                else
                    ok = false;
            }
        }
    }
    if (const json::Value* exit = v.find("exitTime")) {
        t.hasExitTime = true;
        ok = r.Number(*exit, field + ".exitTime", t.exitTime) && ok;
    }
    if (const json::Value* d = v.find("duration")) {
        if (r.Number(*d, field + ".duration", t.duration) && t.duration < 0.0f)
            ok = r.Fail(*d, field + ".duration", "a duration is 0 or more");
    }
    // Checked only while ok holds: a "when" whose sole condition was bad also leaves the list
    // empty, and would otherwise draw a second, misleading message. An empty "when" list with no
    // exitTime is refused here.
    if (ok && t.conditions.empty() && !t.hasExitTime)
        ok = r.Fail(v, field, "a transition needs conditions (\"when\") or an \"exitTime\"");
    return ok;
}

// Reads the array under key into out, keeping the items for which read returns true. A missing key
// is no error and leaves out empty. Each item gets a field path such as "states[2]" for its
// messages. An item is appended only after read returns, so read can search out for earlier
// duplicates without finding the item itself.
template <class T, class F>
void ReadList(Reader& r, const json::Value& doc, const char* key, std::vector<T>& out, F&& read) {
    const json::Value* list = doc.find(key);
    if (!list) return;
    if (!list->isArray()) {
        r.Fail(*list, key, "expected a list");
        return;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        T item;
        if (read((*list)[i], std::string(key) + "[" + std::to_string(i) + "]", item)) out.push_back(std::move(item));
    }
}

}  // namespace

// Returns the index of the first match, or -1. Names are unique in a controller built by FromJson,
// so there the first match is the only one.
int AnimatorController::FindParameter(std::string_view n) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == n) return int(i);
    return -1;
}

int AnimatorController::FindState(std::string_view n) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return int(i);
    return -1;
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const json::Value& doc, std::string name,
                                                                 const std::string& display,
                                                                 std::vector<std::string>& errors) {
    // The reader remembers how many messages errors already holds, so ones left by an earlier step
    // do not count against this document.
    Reader r(display, errors);
    if (!doc.isObject()) {
        r.Fail(doc, "", "expected a controller {\"parameters\", \"states\", \"transitions\"}");
        return nullptr;
    }
    r.OnlyKeys(doc, "", {"parameters", "states", "default", "transitions"});
    auto c = std::make_shared<AnimatorController>();
    c->name = std::move(name);
    ReadList(r, doc, "parameters", c->parameters, [&](const json::Value& v, const std::string& f, AnimatorParameter& p) {
        if (!ReadParameter(r, v, f, p)) return false;
        // c->parameters holds only the entries accepted so far, so the later of two equal names is
        // the one reported.
        if (c->FindParameter(p.name) >= 0) return r.Fail(v, f + ".name", "parameter " + Quoted(p.name) + " named twice");
        return true;
    });
    ReadList(r, doc, "states", c->states, [&](const json::Value& v, const std::string& f, AnimatorStateDef& s) {
        if (!ReadState(r, v, f, s)) return false;
        if (c->FindState(s.name) >= 0) return r.Fail(v, f + ".name", "state " + Quoted(s.name) + " named twice");
        return true;
    });
    // Ensures that a controller returned from here has at least one state, which makes the initial
    // defaultState of 0 a valid index when "default" is left out.
    if (c->states.empty()) r.Fail(doc, "states", "a controller needs at least one state");
    if (const json::Value* def = doc.find("default")) {
        c->defaultState = def->isString() ? c->FindState(def->asString()) : -1;
        if (c->defaultState < 0) {
            r.Fail(*def, "default", "expected the name of a state");
            c->defaultState = 0;
        }
    }
    ReadList(r, doc, "transitions", c->transitions,
             [&](const json::Value& v, const std::string& f, AnimatorTransition& t) { return ReadTransition(r, *c, v, f, t); });
    // Tests the recorded messages rather than the results of the reads, so it also catches unknown
    // keys and skipped list items. A controller with gaps in its lists is therefore never
    // returned.
    if (!r.ok()) return nullptr;
    return c;
}

std::shared_ptr<AnimatorController> AnimatorController::FromText(std::string_view text, std::string name,
                                                                 const std::string& display,
                                                                 std::vector<std::string>& errors) {
    json::Value doc;
    if (!animfile::ParseText(text, display, doc, errors)) return nullptr;
    return FromJson(doc, std::move(name), display, errors);
}

// Never returns null. Callers asking for the same name share one object, so a change made through
// one pointer is seen by all of them.
std::shared_ptr<AnimatorController> AnimatorController::Load(std::string_view name) {
    Cache& cache = TheCache();
    if (auto it = cache.controllers.find(name); it != cache.controllers.end()) return it->second;
    std::shared_ptr<AnimatorController> c;
    if (!Assets::IsSafeName(name)) {
        Log::Error("Animator controller name \"" + std::string(name) + "\" is not a valid asset name");
    } else {
        const std::string rel = "anim/" + std::string(name) + ".controller.json";
        const std::string display = Assets::DisplayName(rel);
        json::Value doc;
        std::vector<std::string> errors;
        if (animfile::ParseFile(Assets::Path(rel), display, doc, errors)) c = FromJson(doc, std::string(name), display, errors);
        for (const std::string& e : errors) Log::Error(e);
    }
    // The empty controller is cached like a good one, so a broken file is not parsed and logged
    // again on each request. It is tried again once the entry has left the cache.
    if (!c) {
        c = std::make_shared<AnimatorController>();
        c->name = std::string(name);
    }
    // In every branch c->name equals the requested name, so the next find with that name hits this
    // entry.
    cache.controllers.emplace(c->name, c);
    return c;
}

void AnimatorController::ClearCache() { TheCache().controllers.clear(); }

// A use count of 1 means that only the cache's own reference is left. Controllers already dropped
// by TheCache for a new asset generation are not part of the returned count.
std::size_t AnimatorController::DropUnused() {
    return std::erase_if(TheCache().controllers, [](const auto& entry) { return entry.second.use_count() == 1; });
}

}  // namespace engine
