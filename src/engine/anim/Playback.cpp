#include "engine/anim/Playback.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/loop/Time.h"
#include "engine/loop/World.h"
#include "engine/platform/Log.h"
#include "engine/reflect/Register.h"

namespace engine {

namespace {

// Every enabled player, in the order it was enabled (so a run is repeatable).
class AnimationSystem final : public EngineSystem {
public:
    std::vector<AnimationPlayer*> players;

    void Animate() override {
        if (players.empty()) return;
        snapshot_.assign(players.begin(), players.end());
        const float dt = Time::deltaTime;
        for (Ref<AnimationPlayer>& p : snapshot_) {
            AnimationPlayer* player = p.get();
            // A player switched off by an earlier one's event this frame waits.
            if (!player || !player->isActiveAndEnabled()) continue;
            World::Guard(player, "Animate", [&] { player->Advance(dt); });
        }
        snapshot_.clear();
    }

private:
    std::vector<Ref<AnimationPlayer>> snapshot_;
};

AnimationSystem& System() {
    static AnimationSystem system;
    return system;
}

const bool kInstalled = [] {
    World::Get().AddSystem(&System(), SystemSlot::Animation);
    return true;
}();

template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Quaternion::Slerp(from, to, u), with the arc's inverse cosine and sine made once per pair of keys.
Quaternion SlerpKeys(const ClipTrack& track, std::size_t index, const Quaternion& from, const Quaternion& to,
                     float u) {
    if (track.segments.size() != track.keys.size()) track.segments.assign(track.keys.size(), {});
    ClipTrack::Segment& s = track.segments[index];
    if (!s.made || !SameBits(s.from, from) || !SameBits(s.to, to)) {
        s.from = from;
        s.to = to;
        s.arc = Quaternion::SlerpArc(from, to);
        s.made = true;
    }
    return Quaternion::Along(s.arc, Mathf::Clamp01(u));
}

template <class T>
T SampleTrack(const ClipTrack& track, float t, T ClipKey::*member) {
    const std::vector<ClipKey>& keys = track.keys;
    if (t <= keys.front().time) return keys.front().*member;
    if (t >= keys.back().time) return keys.back().*member;
    auto hi = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const ClipKey& k) { return x < k.time; });
    auto lo = hi - 1;
    const float u = (t - lo->time) / (hi->time - lo->time);
    if constexpr (std::is_same_v<T, Quaternion>)
        return SlerpKeys(track, std::size_t(lo - keys.begin()), lo->rotation, hi->rotation, u);
    else return Vector3::LerpUnclamped(lo->vector, hi->vector, u);
}

bool SampleActive(const ClipTrack& track, float t) {
    bool value = track.keys.front().active;
    for (const ClipKey& k : track.keys) {
        if (k.time > t) break;
        value = k.active;
    }
    return value;
}

struct Blend {
    Transform* target = nullptr;
    TrackProperty property = TrackProperty::Position;
    float weight = 0.0f;
    Vector3 vector;
    Quaternion rotation{0, 0, 0, 0};
    bool active = true;
    float activeWeight = -1.0f;
};

// Missing children are reported once per clip and path, not every frame.
void ReportMissing(const AnimationClip& clip, const Transform* root, const std::string& path) {
    static std::set<std::string> reported;
    const std::string key = clip.name + "|" + root->gameObject->path() + "|" + path;
    if (reported.insert(key).second)
        Log::Warning("Animation clip \"" + clip.name + "\" on " + root->gameObject->path() + ": no child \"" + path +
                     "\"");
}

}  // namespace

LS_REGISTER(AnimationPlayer)
void AnimationPlayer::Reflect(TypeBuilder<AnimationPlayer>&) {}

void AnimationPlayer::OnEnable() {
    (void)kInstalled;
    auto& list = System().players;
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void AnimationPlayer::OnDisable() {
    auto& list = System().players;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void ApplyClips(Transform* root, const std::vector<ClipWeight>& clips) {
    std::vector<Blend> blends;
    std::size_t tracks = 0;
    for (const ClipWeight& cw : clips)
        if (cw.clip) tracks += cw.clip->tracks.size();
    blends.reserve(tracks);
    for (const ClipWeight& cw : clips) {
        if (!cw.clip || cw.weight <= 0.0f) continue;
        for (const ClipTrack& track : cw.clip->tracks) {
            Transform* target = track.path.empty() ? root : root->Find(track.path);
            if (!target) {
                ReportMissing(*cw.clip, root, track.path);
                continue;
            }
            auto it = std::find_if(blends.begin(), blends.end(), [&](const Blend& b) {
                return b.target == target && b.property == track.property;
            });
            if (it == blends.end()) {
                Blend fresh;
                fresh.target = target;
                fresh.property = track.property;
                blends.push_back(fresh);
                it = blends.end() - 1;
            }
            Blend& b = *it;
            b.weight += cw.weight;
            switch (track.property) {
                case TrackProperty::Position:
                case TrackProperty::Scale: b.vector += SampleTrack(track, cw.time, &ClipKey::vector) * cw.weight; break;
                case TrackProperty::Rotation: {
                    Quaternion q = SampleTrack(track, cw.time, &ClipKey::rotation);
                    // Keep every sample on the same side as the sum, or opposite ones cancel.
                    if (Quaternion::Dot(q, b.rotation) < 0.0f) q = Quaternion(-q.x, -q.y, -q.z, -q.w);
                    b.rotation = Quaternion(b.rotation.x + q.x * cw.weight, b.rotation.y + q.y * cw.weight,
                                            b.rotation.z + q.z * cw.weight, b.rotation.w + q.w * cw.weight);
                    break;
                }
                case TrackProperty::Active:
                    if (cw.weight > b.activeWeight) {
                        b.activeWeight = cw.weight;
                        b.active = SampleActive(track, cw.time);
                    }
                    break;
            }
        }
    }
    // A pose equal to the one a part has already leaves it (and what hangs below it) untouched:
    // held keys would otherwise have every world value below recomputed each frame.
    for (const Blend& b : blends) {
        const float share = std::min(b.weight, 1.0f);
        Transform* t = b.target;
        switch (b.property) {
            case TrackProperty::Position: {
                const Vector3 v = Vector3::LerpUnclamped(t->localPosition(), b.vector / b.weight, share);
                if (!SameBits(v, t->localPosition())) t->SetLocalPosition(v);
                break;
            }
            case TrackProperty::Scale: {
                const Vector3 v = Vector3::LerpUnclamped(t->localScale(), b.vector / b.weight, share);
                if (!SameBits(v, t->localScale())) t->SetLocalScale(v);
                break;
            }
            case TrackProperty::Rotation: {
                const Quaternion q = Quaternion::Slerp(t->localRotation(), b.rotation.normalized(), share);
                if (!SameBits(q, t->localRotation())) t->SetLocalRotation(q);
                break;
            }
            case TrackProperty::Active:
                if (b.target->gameObject->activeSelf() != b.active) b.target->gameObject->SetActive(b.active);
                break;
        }
    }
}

namespace {

bool HasReceiver(const GameObject* go, std::string_view method) {
    for (const Component* c : go->components())
        if (!c->destroyPending() && c->type().FindMethod(method)) return true;
    return false;
}

// Returns false when `stillValid` says to stop.
bool Fire(GameObject* receiver, const AnimationClip& clip, const AnimationEvent& e,
          const std::function<bool()>& stillValid) {
    Ref<GameObject> alive(receiver);
    if (!HasReceiver(receiver, e.functionName)) {
        Log::Error("Animation event " + e.functionName + " of clip \"" + clip.name + "\" has no receiver on " +
                   receiver->path());
    } else {
        receiver->SendMessage(e.functionName, e.arg, SendMessageOptions::DontRequireReceiver);
    }
    return alive && stillValid();
}

}  // namespace

void FireEvents(GameObject* receiver, const AnimationClip& clip, WrapMode mode, float from, float to,
                bool includeFrom, const std::function<bool()>& stillValid) {
    if (clip.events.empty() || !receiver || to < from || (to == from && !includeFrom)) return;
    const float len = clip.length;
    const bool repeats = (mode == WrapMode::Loop || mode == WrapMode::PingPong) && len > 0.0f;
    if (!repeats) {
        // One pass; nothing lies beyond the end.
        for (const AnimationEvent& e : clip.events) {
            const bool after = includeFrom ? e.time >= from : e.time > from;
            if (after && e.time <= to && !Fire(receiver, clip, e, stillValid)) return;
        }
        return;
    }
    // Each pass through the clip fires its events once; a long step may cross several passes
    // (a pathological one is cut short rather than firing without end).
    const long first = long(std::floor(from / len));
    const long last = std::min(long(std::floor(to / len)), first + 64);
    for (long k = first; k <= last; ++k) {
        const float start = float(k) * len;
        const float lo = from - start;  // may be below 0: the pass began inside this step
        const float hi = std::min(to - start, len);
        const bool backward = mode == WrapMode::PingPong && (k % 2 != 0);
        const bool fresh = includeFrom && k == first;
        if (!backward) {
            for (const AnimationEvent& e : clip.events) {
                // A ping-pong turn at the start was already fired by the backward pass before it.
                const bool pastStart = (mode == WrapMode::PingPong && k > 0 && lo < 0.0f) ? e.time > 0.0f : true;
                const bool after = fresh ? e.time >= lo : e.time > lo;
                if (pastStart && after && e.time <= hi && !Fire(receiver, clip, e, stillValid)) return;
            }
        } else {
            // Going back: the head runs from len - lo down to len - hi.
            const float top = len - std::max(lo, 0.0f);
            const float bottom = len - hi;
            for (auto it = clip.events.rbegin(); it != clip.events.rend(); ++it) {
                // The top was fired last frame (or at the end of the forward pass), unless fresh.
                const bool below = fresh ? it->time <= top : it->time < top;
                if (below && it->time >= bottom && !Fire(receiver, clip, *it, stillValid)) return;
            }
        }
    }
}

}  // namespace engine
