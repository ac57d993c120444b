/*
 * Reads animation clips from JSON, checks them and shares them by name through a cache. Load looks
 * in the cache, then parses the file and passes the document to FromJson, which reads tracks and
 * events through the helpers above it. Problems are collected through a Reader, so one pass can
 * report several, and any of them makes FromJson return null; Load then logs them and puts an
 * empty clip in its place. The two functions at the end settle wrap modes and play head positions
 * for the players.
 */
#include "engine/anim/AnimationClip.h"
#include "engine/anim/FileReader.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <map>

#include "engine/math/Mathf.h"
#include "engine/platform/Log.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/scene/Assets.h"

namespace engine {

namespace {

using animfile::Reader;

struct Cache {
    // The transparent comparison lets Load search with a string_view without building a string.
    // Names that failed to load have entries too.
    std::map<std::string, std::shared_ptr<AnimationClip>, std::less<>> clips;
    uint32_t generation = 0;
};

// Going through here for each access is what drops stale clips: when the asset generation has
// moved on, the map is emptied first. Clips still held elsewhere live on, but the next Load makes
// a new object.
Cache& TheCache() {
    static Cache cache;
    if (cache.generation != Assets::Generation()) {
        cache.clips.clear();
        cache.generation = Assets::Generation();
    }
    return cache;
}

// "Default" in a file is stored as Once. Matching is exact in case, and `out` keeps its value on
// failure.
bool ReadWrap(Reader& r, const json::Value& v, WrapMode& out) {
    static const std::pair<const char*, WrapMode> kModes[] = {
        {"Default", WrapMode::Once}, {"Once", WrapMode::Once}, {"Loop", WrapMode::Loop},
        {"PingPong", WrapMode::PingPong}, {"ClampForever", WrapMode::ClampForever}};
    if (v.isString())
        for (const auto& [name, mode] : kModes)
            if (v.asString() == name) {
                out = mode;
                return true;
            }
    return r.Fail(v, "wrapMode", "expected Once, Loop, PingPong or ClampForever");
}

bool ReadProperty(Reader& r, const json::Value& v, const std::string& field, TrackProperty& out) {
    static const std::pair<const char*, TrackProperty> kProps[] = {
        {"position", TrackProperty::Position}, {"rotation", TrackProperty::Rotation},
        {"scale", TrackProperty::Scale}, {"active", TrackProperty::Active}};
    if (v.isString())
        for (const auto& [name, prop] : kProps)
            if (v.asString() == name) {
                out = prop;
                return true;
            }
    return r.Fail(v, field, "expected position, rotation, scale or active");
}

// Needs the track's property first, because that decides the form of the value: three numbers,
// three or four for a rotation, or a bool.
bool ReadKey(Reader& r, const json::Value& v, const std::string& field, TrackProperty prop, ClipKey& key) {
    if (!v.isObject()) return r.Fail(v, field, "expected a key {\"time\": ..., \"value\": ...}");
    r.OnlyKeys(v, field, {"time", "value"});
    const json::Value* time = v.find("time");
    const json::Value* value = v.find("value");
    if (!time) return r.Fail(v, field, "missing \"time\"");
    if (!value) return r.Fail(v, field, "missing \"value\"");
    if (!r.Number(*time, field + ".time", key.time)) return false;
    if (key.time < 0.0f) return r.Fail(*time, field + ".time", "a time is 0 or more");
    const std::string vf = field + ".value";
    switch (prop) {
        case TrackProperty::Position:
        case TrackProperty::Scale: {
            float c[3] = {};
            if (!r.Floats(*value, vf, 3, 3, c)) return false;
            key.vector = Vector3(c[0], c[1], c[2]);
            return true;
        }
        case TrackProperty::Rotation: {
            float c[4] = {};
            if (!r.Floats(*value, vf, 3, 4, c)) return false;
            // The count picks the form: three numbers are Euler angles, four a quaternion. The
            // latter is brought to unit length, so 0, 0, 0, 2 becomes 0, 0, 0, 1.
            key.rotation = value->size() == 3 ? Quaternion::Euler(c[0], c[1], c[2])
                                              : Quaternion(c[0], c[1], c[2], c[3]).normalized();
            return true;
        }
        case TrackProperty::Active:
            if (!value->isBool()) return r.Fail(*value, vf, "expected true or false");
            key.active = value->asBool();
            return true;
    }
    return false;
}

// The path may be left out and then stays empty, meaning the animated object itself. Property and
// keys are required.
bool ReadTrack(Reader& r, const json::Value& v, const std::string& field, ClipTrack& track) {
    if (!v.isObject()) return r.Fail(v, field, "expected a track {\"path\", \"property\", \"keys\"}");
    r.OnlyKeys(v, field, {"path", "property", "keys"});
    if (const json::Value* path = v.find("path")) {
        if (!path->isString()) return r.Fail(*path, field + ".path", "expected a child path");
        track.path = path->asString();
    }
    const json::Value* prop = v.find("property");
    if (!prop) return r.Fail(v, field, "missing \"property\"");
    if (!ReadProperty(r, *prop, field + ".property", track.property)) return false;
    const json::Value* keys = v.find("keys");
    // FromJson takes the last key of each accepted track, so an empty list must not get through.
    if (!keys || !keys->isArray() || keys->empty())
        return r.Fail(keys ? *keys : v, field + ".keys", "expected a list of one or more keys");
    bool ok = true;
    for (std::size_t i = 0; i < keys->size(); ++i) {
        ClipKey key;
        const std::string kf = field + ".keys[" + std::to_string(i) + "]";
        if (!ReadKey(r, (*keys)[i], kf, track.property, key)) {
            // Reading goes on after a bad key, so the remaining keys are checked in the same pass;
            // the track as a whole is still refused.
            ok = false;
            continue;
        }
        // Equal times are refused as well as earlier ones. The comparison is with the last
        // accepted key: in 0, 2, 1, 1.5 both 1 and 1.5 are reported against 2.
        if (!track.keys.empty() && key.time <= track.keys.back().time) {
            ok = r.Fail((*keys)[i], kf + ".time", "keys must come in increasing time");
            continue;
        }
        track.keys.push_back(key);
    }
    return ok;
}

// Matches the name alone, on any registered type. It does not tell whether the animated object has
// such a component, and types must be registered before clips are read.
bool AnyTypeHasMethod(std::string_view method) {
    for (const TypeInfo* t : TypeRegistry::All())
        for (const MethodInfo& m : t->methods)
            if (m.name == method) return true;
    return false;
}

bool ReadEvent(Reader& r, const json::Value& v, const std::string& field, AnimationEvent& e) {
    if (!v.isObject()) return r.Fail(v, field, "expected an event {\"time\", \"method\"}");
    r.OnlyKeys(v, field, {"time", "method", "arg"});
    const json::Value* time = v.find("time");
    const json::Value* method = v.find("method");
    if (!time) return r.Fail(v, field, "missing \"time\"");
    if (!r.Number(*time, field + ".time", e.time)) return false;
    if (e.time < 0.0f) return r.Fail(*time, field + ".time", "a time is 0 or more");
    if (!method || !method->isString() || method->asString().empty())
        return r.Fail(method ? *method : v, field + ".method", "expected a method name");
    // Names bind at load: a method no component has is a mistake in the file.
    if (!AnyTypeHasMethod(method->asString()))
        return r.Fail(*method, field + ".method", "no component has a method \"" + method->asString() + "\"");
    e.functionName = method->asString();
    if (const json::Value* arg = v.find("arg")) {
        // The argument keeps its JSON type, so a handler gets a bool, int, float or string.
        if (arg->isBool()) e.arg = arg->asBool();
        else if (arg->isInt()) e.arg = int(std::clamp<int64_t>(arg->asInt(), INT32_MIN, INT32_MAX));
        else if (arg->isFloat()) e.arg = float(arg->asDouble());
        else if (arg->isString()) e.arg = arg->asString();
        else if (!arg->isNull()) return r.Fail(*arg, field + ".arg", "expected a bool, number or string");
    }
    return true;
}

}  // namespace

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const json::Value& doc, std::string name,
                                                       const std::string& display, std::vector<std::string>& errors) {
    Reader r(display, errors);
    if (!doc.isObject()) {
        r.Fail(doc, "", "expected a clip {\"tracks\": [...], \"events\": [...]}");
        return nullptr;
    }
    r.OnlyKeys(doc, "", {"length", "wrapMode", "tracks", "events"});
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    // The result can be ignored: a failure is recorded in the reader and caught by the check at
    // the end.
    if (const json::Value* mode = doc.find("wrapMode")) ReadWrap(r, *mode, clip->wrapMode);
    if (const json::Value* tracks = doc.find("tracks")) {
        if (!tracks->isArray()) {
            r.Fail(*tracks, "tracks", "expected a list of tracks");
        } else {
            for (std::size_t i = 0; i < tracks->size(); ++i) {
                ClipTrack track;
                if (ReadTrack(r, (*tracks)[i], "tracks[" + std::to_string(i) + "]", track))
                    clip->tracks.push_back(std::move(track));
            }
        }
    }
    if (const json::Value* events = doc.find("events")) {
        if (!events->isArray()) {
            r.Fail(*events, "events", "expected a list of events");
        } else {
            for (std::size_t i = 0; i < events->size(); ++i) {
                AnimationEvent e;
                // Events may stand in any order in the file, as AddEvent sorts them in.
                if (ReadEvent(r, (*events)[i], "events[" + std::to_string(i) + "]", e)) clip->AddEvent(std::move(e));
            }
        }
    }
    // The shortest length that covers all content: with the last key at 1.5 and an event at 2.0 it
    // is 2.0.
    float last = 0.0f;
    for (const ClipTrack& t : clip->tracks) last = std::max(last, t.keys.back().time);
    for (const AnimationEvent& e : clip->events) last = std::max(last, e.time);
    clip->length = last;
    if (const json::Value* length = doc.find("length")) {
        float l = 0.0f;
        if (r.Number(*length, "length", l)) {
            // A length that would cut off a key or event is an error rather than a trim. A longer
            // one is accepted and leaves a stretch after the last key, for example a pause before
            // a loop repeats.
            if (l < last) r.Fail(*length, "length", "shorter than the last key or event (" + std::to_string(last) + ")");
            else clip->length = l;
        }
    }
    // Everything above runs on after an error, so a partly filled clip may exist here; it is not
    // handed out.
    if (!r.ok()) return nullptr;
    return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::FromText(std::string_view text, std::string name,
                                                       const std::string& display, std::vector<std::string>& errors) {
    json::Value doc;
    if (!animfile::ParseText(text, display, doc, errors)) return nullptr;
    return FromJson(doc, std::move(name), display, errors);
}

// The result is never null. Failures are cached like successes, so a broken file is read and
// logged once, not on each call, until its entry is dropped.
std::shared_ptr<AnimationClip> AnimationClip::Load(std::string_view name) {
    Cache& cache = TheCache();
    if (auto it = cache.clips.find(name); it != cache.clips.end()) return it->second;

    auto empty = std::make_shared<AnimationClip>();
    empty->name = std::string(name);
    // Tested before the name becomes part of a file path.
    if (!Assets::IsSafeName(name)) {
        Log::Error("Animation clip name \"" + empty->name + "\" is not a valid asset name");
        cache.clips.emplace(empty->name, empty);
        return empty;
    }
    const std::string rel = "anim/" + std::string(name) + ".json";
    const std::string display = Assets::DisplayName(rel);
    json::Value doc;
    std::vector<std::string> errors;
    std::shared_ptr<AnimationClip> clip;
    if (animfile::ParseFile(Assets::Path(rel), display, doc, errors)) clip = FromJson(doc, empty->name, display, errors);
    for (const std::string& e : errors) Log::Error(e);
    if (!clip) clip = empty;
    cache.clips.emplace(clip->name, clip);
    return clip;
}

void AnimationClip::ClearCache() { TheCache().clips.clear(); }

// A use count of 1 means that only the cache holds the clip. Empty clips kept for broken files can
// go too, and their errors are then logged again on the next Load.
std::size_t AnimationClip::DropUnused() {
    return std::erase_if(TheCache().clips, [](const auto& entry) { return entry.second.use_count() == 1; });
}

void AnimationClip::AddEvent(AnimationEvent e) {
    // The upper bound places an event after those of equal time, so events at the same moment keep
    // the order in which they were added.
    auto at = std::upper_bound(events.begin(), events.end(), e.time,
                               [](float t, const AnimationEvent& x) { return t < x.time; });
    events.insert(at, std::move(e));
    // The length only grows here: an event at 3 makes a clip of length 2 last 3 seconds, while one
    // at 1 changes nothing.
    length = std::max(length, events.empty() ? 0.0f : events.back().time);
}

// For length 2 and time 2.5, Loop gives 0.5, PingPong 1.5 on the way back, and the other modes
// stay at 2. A length of 0 or less gives 0, which keeps it out of the repeat arithmetic.
float WrapClipTime(float time, float length, WrapMode mode) {
    if (length <= 0.0f) return 0.0f;
    switch (mode) {
        case WrapMode::Loop: return Mathf::Repeat(time, length);
        case WrapMode::PingPong: return Mathf::PingPong(time, length);
        default: return Mathf::Clamp(time, 0.0f, length);
    }
}

// Never returns Default, so callers can compare the result directly with Once or Loop. Animation
// passes the component's mode as `own` when the state has none.
WrapMode EffectiveWrap(WrapMode own, const AnimationClip& clip) {
    if (own != WrapMode::Default) return own;
    return clip.wrapMode == WrapMode::Default ? WrapMode::Once : clip.wrapMode;
}

}  // namespace engine
