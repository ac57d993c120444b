#pragma once
// An animation clip: key frames on the transforms below the animated object (position,
// rotation, scale, active) and events that call named methods at given times.
//
// File form, assets/anim/NAME.json:
//   {
//     "length": 2.0,                 // optional: else the last key or event time
//     "wrapMode": "Loop",            // Once (default), Loop, PingPong, ClampForever
//     "tracks": [
//       {"path": "Door/Hinge", "property": "rotation",
//        "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 90, 0]}]},
//       {"path": "", "property": "active", "keys": [{"time": 1.5, "value": false}]}
//     ],
//     "events": [{"time": 2.0, "method": "CutsceneEnd", "arg": 3}]
//   }
// A path is a child path from the animated object ("" is the object itself). Rotations are
// Euler degrees (3 numbers) or x, y, z, w; position, rotation and scale are local values,
// interpolated linearly (rotations spherically); "active" holds each key until the next.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/Variant.h"

namespace engine {

class GameObject;
class Transform;

// Default: use the clip's own mode (on a clip, Default means Once).
enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };

enum class TrackProperty { Position, Rotation, Scale, Active };

struct ClipKey {
    float time = 0.0f;
    Vector3 vector;                       // position and scale
    Quaternion rotation = Quaternion::identity;
    bool active = true;
};

struct ClipTrack {
    std::string path;
    TrackProperty property = TrackProperty::Position;
    std::vector<ClipKey> keys;  // sorted by time, at least one
    // Rotation tracks: the slerp arc from each key to the next, made on first use and made
    // again when either key's rotation is no longer the one it was made from.
    struct Segment {
        Quaternion from{0, 0, 0, 0};
        Quaternion to{0, 0, 0, 0};
        Quaternion::Arc arc;
        bool made = false;
    };
    mutable std::vector<Segment> segments;
};

struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;
    Variant arg;
};

class AnimationClip {
public:
    std::string name;
    float length = 0.0f;
    WrapMode wrapMode = WrapMode::Once;
    std::vector<ClipTrack> tracks;
    std::vector<AnimationEvent> events;  // sorted by time

    // The clip of that name from assets/anim/NAME.json, loaded once and shared. A missing or
    // broken file logs its errors (file, line, field) and gives an empty clip of length 0,
    // so the game goes on without the animation.
    static std::shared_ptr<AnimationClip> Load(std::string_view name);
    static void ClearCache();
    // Forgets the loaded clips nothing holds (low memory); returns how many.
    static std::size_t DropUnused();

    // Reads a clip from its JSON form. On failure returns null and fills `errors` with
    // lines "DISPLAY:LINE: FIELD: problem".
    static std::shared_ptr<AnimationClip> FromJson(const json::Value& doc, std::string name,
                                                   const std::string& display, std::vector<std::string>& errors);
    // Parses text first (syntax errors are reported the same way).
    static std::shared_ptr<AnimationClip> FromText(std::string_view text, std::string name,
                                                   const std::string& display, std::vector<std::string>& errors);

    // Adds an event in code, keeping the list in time order.
    void AddEvent(AnimationEvent e);
};

// Where a clip's wrap mode puts the play head after `time` seconds of playing.
float WrapClipTime(float time, float length, WrapMode mode);
// The wrap mode in force: the state's own unless Default, else the clip's, else Once.
WrapMode EffectiveWrap(WrapMode own, const AnimationClip& clip);

}  // namespace engine
