/*
 * Tests one condition of a script against the running game and reports both whether it holds and
 * what was found, so that a failed check explains itself. Evaluate picks the evaluator by kind.
 * Conditions about an object resolve the target first, and one that cannot be resolved makes the
 * condition false, even when the object is wanted inactive. Field conditions read the value as
 * JSON through ReadFieldPath and compare it with JsonNear. Log conditions share logScope, which
 * stays in force until SetLogScope changes it.
 */
#include "engine/driver/Conditions.h"

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "engine/driver/Targets.h"
#include "engine/loop/Time.h"
#include "engine/loop/World.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/platform/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Codec.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Analytics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace engine::driver {
namespace {

// The allowance grows with the wanted value: 0.0001 around 0, and 0.0001 + 0.01 = 0.0101 around
// 1000. NaN is near nothing, itself included.
bool NumbersNear(double found, double want) {
    return std::fabs(found - want) <= 1e-4 + 1e-5 * std::fabs(want);
}

std::string Num(double d) {
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
    return ec == std::errc() ? std::string(buf, end) : "?";
}

std::string Q(std::string_view s) { return "\"" + std::string(s) + "\""; }

// What the store holds under a key, for messages: "int 5", "string \"x\"", "absent".
std::string PrefText(const std::string& key) {
    if (!PlayerPrefs::HasKey(key)) return "absent";
    // A read of the wrong type gives the default, so two defaults tell the types apart.
    if (PlayerPrefs::GetInt(key, 0) == PlayerPrefs::GetInt(key, 1)) return "int " + std::to_string(PlayerPrefs::GetInt(key));
    // For a stored string both this pair and the one above come back as 0 and 1, so it falls
    // through to the last line.
    if (PlayerPrefs::GetFloat(key, 0.0f) == PlayerPrefs::GetFloat(key, 1.0f))
        return "float " + Num(PlayerPrefs::GetFloat(key));
    return "string " + Q(PlayerPrefs::GetString(key));
}

// A missing key fails for every type, even when the wanted value equals a default such as 0 or an
// empty string.
Observation EvaluatePref(const Condition& c) {
    const std::string& key = c.target;
    bool holds = false;
    if (PlayerPrefs::HasKey(key)) {
        switch (c.prefType) {
            case PrefType::Int: {
                const int v = PlayerPrefs::GetInt(key, 0);
                // The second read proves the type. A stored string gives 0 and then 1, so it does
                // not pass as int 0.
                holds = v == PlayerPrefs::GetInt(key, 1) && v == c.value.asInt();
                break;
            }
            case PrefType::Float: {
                const float v = PlayerPrefs::GetFloat(key, 0.0f);
                holds = v == PlayerPrefs::GetFloat(key, 1.0f) && NumbersNear(v, c.value.asDouble());
                break;
            }
            case PrefType::String: {
                // Two different defaults are needed here as well: a stored string equal to one of
                // them still reads the same both times and is recognised.
                const std::string v = PlayerPrefs::GetString(key, "\x01");
                holds = v == PlayerPrefs::GetString(key, "\x02") && v == c.value.asString();
                break;
            }
        }
    }
    return {holds, "pref " + Q(key) + " is " + PrefText(key)};
}

Observation EvaluateActive(const Condition& c, bool wantActive) {
    const Resolved r = ResolveTarget(c.target);
    if (!r.object) return {false, r.problem};
    const GameObject* go = r.object;
    const bool active = go->activeInHierarchy();
    std::string seen = go->path() + " is " + (active ? "active" : "inactive");
    if (!active) {
        if (!go->activeSelf()) {
            seen += " (its own active flag is off)";
        } else {
            // The object's own flag is on, so an ancestor must be the cause. The walk goes upwards
            // and names the nearest one that is switched off.
            for (const Transform* t = go->transform()->parent(); t; t = t->parent())
                if (!t->gameObject->activeSelf()) {
                    seen += " (its parent " + t->gameObject->path() + " is switched off)";
                    break;
                }
        }
    }
    return {active == wantActive, seen};
}

Observation EvaluateField(const Condition& c) {
    const Resolved r = ResolveTarget(c.target);
    if (!r.object) return {false, r.problem};
    json::Value found;
    std::string problem;
    const char* fieldType = nullptr;
    if (!ReadFieldPath(r.object, c.text, found, problem, &fieldType)) return {false, problem};

    // A copy, because the wanted value may be rewritten below into the form the field is read in.
    json::Value want = c.value;
    // Written the way a scene file writes them: a colour as "#RRGGBB", a rotation as Euler angles.
    if (fieldType && std::string_view(fieldType) == "Color" && want.isString()) {
        Color col;
        // A string that does not parse as a colour stays a string, so it fails the comparison and
        // the message shows the real value.
        if (Color::TryParseHex(want.asString(), col)) {
            want = json::Value::Array();
            // Listed as r, g, b, a so that JsonNear can compare number by number, with its
            // tolerance.
            for (float x : {col.r, col.g, col.b, col.a}) want.push_back(json::Value(double(x)));
        }
    }
    bool holds = JsonNear(found, want);
    // Tried only after the direct comparison, so a rotation can be given either as four quaternion
    // numbers or as three angles.
    if (!holds && fieldType && std::string_view(fieldType) == "Quaternion" && want.isArray() && want.size() == 3 &&
        found.size() == 4) {
        const Quaternion q = Quaternion::Euler(float(want[0].asDouble()), float(want[1].asDouble()), float(want[2].asDouble()));
        const Quaternion f(float(found[0].asDouble()), float(found[1].asDouble()), float(found[2].asDouble()),
                           float(found[3].asDouble()));
        // A quaternion and its negative are the same rotation, hence the absolute value. The dot
        // product is the cosine of half the angle between the two, so this limit lets through
        // about half a degree.
        holds = std::fabs(Quaternion::Dot(q, f)) > 1.0f - 1e-5f;
    }
    return {holds, r.object->path() + " " + c.text + " is " + json::Write(found)};
}

Observation EvaluateText(const Condition& c) {
    const Resolved r = ResolveTarget(c.target);
    if (!r.object) return {false, r.problem};
    const Text* text = r.object->GetComponent<Text>();
    if (!text) return {false, r.object->path() + " has no Text (it has " + ComponentList(r.object) + ")"};
    // The whole text must match exactly, including case and spaces.
    return {text->text == c.text, "text of " + r.object->path() + " is " + Q(text->text)};
}

Observation EvaluateInteractable(const Condition& c) {
    const Resolved r = ResolveTarget(c.target);
    if (!r.object) return {false, r.problem};
    const GameObject* go = r.object;
    const Selectable* s = go->GetComponent<Selectable>();
    if (!s) return {false, go->path() + " is not a control (it has " + ComponentList(go) + ")"};
    const std::string who = go->path();
    // The tests run from the whole object down to the single control, so the message names the
    // broadest cause first. The final IsInteractable call catches whatever the tests before it did
    // not explain.
    if (!go->activeInHierarchy()) return {false, who + " is inactive"};
    if (!s->isActiveAndEnabled()) return {false, who + "'s " + s->type().name + " is disabled"};
    if (!s->interactable) return {false, who + " has interactable off"};
    if (const CanvasGroup* g = CanvasGroup::BlockingInteraction(go))
        return {false, who + " is locked by the CanvasGroup on " + g->gameObject->path()};
    if (!s->IsInteractable()) return {false, who + " is not interactable"};
    return {true, who + " is interactable"};
}

// Handed to each log search as its starting point; 0 until SetLogScope is called.
std::uint64_t logScope = 0;

Observation EvaluateLog(const Condition& c) {
    if (Log::ContainsSince(logScope, c.target)) return {true, "the log has " + Q(c.target)};
    // Fetched only on failure, for the message. Recent is not given the scope, so the last line
    // quoted may come from before it.
    const std::vector<LogLine> lines = Log::Recent();
    std::string seen = "no log line contains " + Q(c.target);
    if (!lines.empty()) seen += "; last line: " + lines.back().text;
    return {false, seen};
}

Observation EvaluateAnalytics(const Condition& c) {
    if (services::AnalyticsJournal::Contains(c.target)) return {true, "analytics has " + Q(c.target)};
    const auto& events = services::AnalyticsJournal::Events();
    std::string seen = "no analytics event " + Q(c.target);
    if (events.empty()) return {false, seen + "; none recorded"};
    // The last few are what a script author needs to see.
    const std::size_t from = events.size() > 10 ? events.size() - 10 : 0;
    seen += "; recorded:";
    for (std::size_t i = from; i < events.size(); ++i) seen += " " + Q(events[i].event);
    return {false, seen};
}

}  // namespace

bool JsonNear(const json::Value& found, const json::Value& want) {
    // Numbers are compared before the types, so they get the tolerance at every depth of a list or
    // record.
    if (found.isNumber() && want.isNumber()) return NumbersNear(found.asDouble(), want.asDouble());
    if (found.type() != want.type()) return false;
    if (found.isArray()) {
        if (found.size() != want.size()) return false;
        for (std::size_t i = 0; i < found.size(); ++i)
            if (!JsonNear(found[i], want[i])) return false;
        return true;
    }
    if (found.isObject()) {
        if (found.size() != want.size()) return false;
        // Member order does not matter. With equal sizes and unique keys, finding each wanted
        // member also rules out extra ones.
        for (const json::Member& m : want.members()) {
            const json::Value* f = found.find(m.key);
            if (!f || !JsonNear(*f, m.value)) return false;
        }
        return true;
    }
    // What is left, such as strings and booleans, must be exactly equal.
    return found == want;
}

namespace {

// "a.b.c" as its parts, empty ones kept ("a." is "a" and "").
std::vector<std::string> PathParts(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    // At least one part is pushed before returning, even for an empty text, so callers may use
    // front() without a test. "a.b" gives "a", moves from to 2 and ends with "b".
    while (true) {
        const std::size_t d = text.find('.', from);
        parts.push_back(text.substr(from, d == std::string::npos ? std::string::npos : d - from));
        if (d == std::string::npos) return parts;
        from = d + 1;
    }
}

// The object a path's first part names on `go`: the object itself ("GameObject") or one of
// its components, with the type whose fields it has.
bool FindPathOwner(const GameObject* go, const std::string& typeName, const Object*& self, const TypeInfo*& type,
                   std::string& problem) {
    // Handled apart because a GameObject is not a component and would fail the isComponent test
    // below.
    if (typeName == "GameObject") {
        self = go;
        type = &GameObject::StaticType();
        return true;
    }
    type = TypeRegistry::Find(typeName);
    if (!type || !type->isComponent) {
        problem = "no component type '" + typeName + "'";
        return false;
    }
    const Component* c = go->GetComponent(*type);
    if (!c) {
        problem = go->path() + " has no " + typeName + " (it has " + ComponentList(go) + ")";
        return false;
    }
    self = c;
    // The component found may be of a type derived from the one named. Switching to its actual
    // type makes the derived fields readable too.
    type = &c->type();
    return true;
}

// One step deeper: a member of a record, or an element of a list by index.
bool WalkPathPart(json::Value& value, const std::string& part, const std::string& walked, const std::string& where,
                  std::string& problem) {
    // Holds the part while value is replaced. The part lies inside value, so assigning it directly
    // would read from something being overwritten.
    json::Value inner;
    if (value.isObject()) {
        const json::Value* m = value.find(part);
        if (!m) {
            problem = walked + " on " + where + " has no member '" + part + "'";
            return false;
        }
        inner = *m;
    } else if (value.isArray()) {
        std::size_t index = 0;
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), index);
        // The number must use up the whole part: "1x" stops at the x and is refused, while "-1"
        // and an empty part do not parse as unsigned at all.
        if (ec != std::errc() || end != part.data() + part.size() || index >= value.size()) {
            problem = walked + " on " + where + " has " + std::to_string(value.size()) + " elements; no element '" +
                      part + "'";
            return false;
        }
        inner = value[index];
    } else {
        problem = walked + " on " + where + " is " + json::Write(value) + ", which has no part '" + part + "'";
        return false;
    }
    value = std::move(inner);
    return true;
}

}  // namespace

// Splits "A.b.c" into type A, field b and the deeper part c. The result is stored in out only on
// success; on failure out is left alone and problem says which step could not be taken.
bool ReadFieldPath(const GameObject* go, const std::string& path, json::Value& out, std::string& problem,
                   const char** fieldType) {
    const std::size_t dot = path.find('.');
    const std::string typeName = path.substr(0, dot);
    // A path without a dot leaves an empty field name, which normally ends in the message listing
    // the fields.
    const std::string rest = dot == std::string::npos ? std::string() : path.substr(dot + 1);
    const std::string where = go->path();

    const Object* self = nullptr;
    const TypeInfo* type = nullptr;
    if (!FindPathOwner(go, typeName, self, type, problem)) return false;

    const std::vector<std::string> parts = PathParts(rest);
    const std::string& fieldName = parts.front();
    const FieldInfo* field = type->FindField(fieldName);
    // A behaviour's switch reads like a field, as the scene file and the dump write it.
    if (!field && fieldName == "enabled" && parts.size() == 1 && type->IsA(Behaviour::StaticType())) {
        out = json::Value(static_cast<const Behaviour*>(self)->enabled());
        if (fieldType) *fieldType = "bool";
        return true;
    }
    if (!field) {
        std::string names;
        for (const FieldInfo* f : type->AllFields()) names += (names.empty() ? "" : ", ") + f->name;
        problem = typeName + " on " + where + " has no field '" + fieldName + "' (fields: " +
                  (names.empty() ? std::string("none") : names) + ")";
        return false;
    }
    // The codec turns the field into a JSON value, so the steps below work on a copy and not on
    // the object. The const_cast is there because address takes a non-const pointer.
    json::Value value = field->codec->write(field->address(const_cast<void*>(static_cast<const void*>(self))));
    if (fieldType) *fieldType = field->codec->typeName;

    // Deeper parts walk into records (by member name) and lists (by index).
    std::string walked = typeName + "." + fieldName;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        if (!WalkPathPart(value, parts[i], walked, where, problem)) return false;
        walked += "." + parts[i];
        // The outer field's type no longer describes the value, so it is cleared. Otherwise the
        // colour and rotation forms in EvaluateField could be applied to a mere part of one.
        if (fieldType) *fieldType = "";
    }
    out = std::move(value);
    return true;
}

void SetLogScope(std::uint64_t firstLine) { logScope = firstLine; }

Observation Evaluate(const Condition& c) {
    // Without a default case the compiler can warn about a kind that is not handled. The return
    // after the switch covers values outside the enum.
    switch (c.kind) {
        case ConditionKind::Scene: {
            const std::string& name = SceneManager::GetActiveScene().name;
            return {name == c.target, "the active scene is " + Q(name)};
        }
        case ConditionKind::Active: return EvaluateActive(c, true);
        case ConditionKind::Inactive: return EvaluateActive(c, false);
        case ConditionKind::Interactable: return EvaluateInteractable(c);
        case ConditionKind::Text: return EvaluateText(c);
        case ConditionKind::Pref: return EvaluatePref(c);
        case ConditionKind::Field: return EvaluateField(c);
        case ConditionKind::TimeScale:
            return {NumbersNear(Time::timeScale, c.value.asDouble()), "timescale is " + Num(Time::timeScale)};
        case ConditionKind::Log: return EvaluateLog(c);
        case ConditionKind::Analytics: return EvaluateAnalytics(c);
    }
    return {false, "unknown condition"};
}

}  // namespace engine::driver
