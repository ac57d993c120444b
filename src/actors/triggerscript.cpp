/*
 * Turns the player's entry into a trigger volume into the effects chosen by keys inside the
 * volume's own object name. OnTriggerEnter ignores everything but the player, tests one key after
 * another, and switches objects, sounds and animators on through the small helpers. Only the
 * bridge needs a delay, so it runs as a coroutine.
 */
#include "actors/triggerscript.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Register.h"

using namespace engine;

LS_REGISTER(triggerscript)
void triggerscript::Reflect(TypeBuilder<triggerscript>& t) {
    t.LS_FIELD(bridgeAnimator)
        .LS_FIELD(downPlank)
        .LS_FIELD(upPlank)
        .LS_FIELD(Hitparticle)
        .LS_FIELD(Hitparticle1)
        .LS_FIELD(checkpointClip)
        .LS_FIELD(coinAudio)
        .LS_FIELD(fireOpeners);
}

namespace {

// Unfilled references are skipped, since a volume needs only the fields its own keys use.
void Show(const Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

void Play(const Ref<AudioSource>& source) {
    if (source) source->Play();
}

// The animation controller on the object or the nearest of its parents.
void StartAnimator(const Ref<GameObject>& go) {
    if (!go) return;
    if (auto* animator = go->GetComponentInParent<Animator>()) animator->SetEnabled(true);
}

}  // namespace

void triggerscript::OnTriggerEnter(Collider* other) {
    if (!other || !other->gameObject->CompareTag("Player")) return;
    // A copy: hiding the object below must not change the name being tested.
    const std::string own = gameObject->name;
    // Keys match anywhere in the name and by exact case, and the tests below are independent, so a
    // name such as GoDownPlank_OffsetTrue starts the plank and then hides the volume.
    auto has = [&](const char* key) { return own.find(key) != std::string::npos; };

    if (has("default")) {
        Play(coinAudio);
        Show(Hitparticle, true);
        gameObject->SetActive(false);
    }
    if (has("Circle")) {
        Play(checkpointClip);
        Show(Hitparticle1, true);
        gameObject->SetActive(false);
    }
    if (has("bridge_stick-triiger")) StartCoroutine(DropBridge());
    if (has("bridgeAnimator")) StartAnimator(bridgeAnimator);
    if (has("GoDownPlank")) StartAnimator(downPlank);
    if (has("GoUpPlank")) {
        StartAnimator(downPlank);
        StartAnimator(upPlank);
    }
    if (has("OffsetTrue")) gameObject->SetActive(false);
    if (has("OffsetFalse")) gameObject->SetActive(false);
    if (has("fireopener"))
        for (const Ref<GameObject>& opener : fireOpeners) Show(opener, true);
    // "PlaneRotTrigger" and "WaterColorQuad" volumes are only markers.
}

Routine triggerscript::DropBridge() {
    co_await WaitForSeconds{0.2f};
    if (auto* body = gameObject->GetComponentInParent<Rigidbody>()) {
        // A kinematic body ignores gravity, so both settings must change before the bridge falls.
        body->useGravity = true;
        body->isKinematic = false;
    }
}
