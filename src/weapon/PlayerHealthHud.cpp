/*
 * Polls a health value every frame, from a supplied function or else from the player, and turns it
 * into a bar, a number and a fading glow. Start takes the first reading as the baseline, so a
 * scene opened with low health does not flash. LateUpdate compares each later reading with the one
 * before, then passes it to the same drawing step.
 */
#include "weapon/PlayerHealthHud.h"

#include <string>

#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/reflect/Register.h"
#include "engine/ui/Graphic.h"
#include "kits/character/FPSPlayer.h"

using namespace engine;

LS_REGISTER(PlayerHealthHud)
void PlayerHealthHud::Reflect(TypeBuilder<PlayerHealthHud>& t) {
    t.LS_FIELD(player)
        .LS_FIELD(maxHealth)
        .LS_FIELD(fill)
        .LS_FIELD(valueText)
        .LS_FIELD(hitFlash)
        .LS_FIELD(healthyColor)
        .LS_FIELD(woundedColor)
        .LS_FIELD(criticalColor)
        .LS_FIELD(flashAlpha)
        .LS_FIELD(flashTime);
}

void PlayerHealthHud::SetSource(std::function<float()> health, float maximum) {
    source_ = std::move(health);
    sourceMax_ = maximum;
    hasLast_ = false;  // a new pool is no hit
}

bool PlayerHealthHud::Read(float& health, float& maximum) const {
    if (source_) {
        health = source_();
        maximum = maxHealth > 0.0f ? maxHealth : sourceMax_;
        return true;
    }
    const FPSPlayer* p = player ? player.get() : FPSPlayer::instance.get();
    if (!p) return false;
    // The mission may end a player before the kit's 0: down is down.
    health = p->dead() ? 0.0f : p->hitPoints;
    maximum = maxHealth > 0.0f ? maxHealth : p->maximumHitPoints;
    return true;
}

float PlayerHealthHud::flashNow() const { return flashAlpha * flash_; }

void PlayerHealthHud::Show(float health, float maximum) {
    // A maximum of 0 or less becomes 100, so the division below stays defined.
    const float full = maximum > 0.0f ? maximum : 100.0f;
    const float before = shown_;
    shown_ = Mathf::Clamp(health, 0.0f, full);
    if (!hasShown_ || shown_ != before) {
        hasShown_ = true;
        // Loops over a copy, so a hook may add or remove hooks while it runs.
        for (auto hooks = onShownChanged; auto& hook : hooks) hook(shown_);
    }
    const float t = shown_ / full;
    if (fill) {
        fill->SetFillAmount(t);
        // Two blends meet at woundedColor: 75 of 100 lies halfway between wounded and healthy, 25
        // of 100 halfway between critical and wounded.
        fill->color = t >= 0.5f ? Color::Lerp(woundedColor, healthyColor, (t - 0.5f) * 2.0f)
                                : Color::Lerp(criticalColor, woundedColor, t * 2.0f);
    }
    if (valueText) valueText->text = std::to_string(Mathf::CeilToInt(shown_));
}

void PlayerHealthHud::Start() {
    float health = 0.0f, maximum = 0.0f;
    if (Read(health, maximum)) {
        Show(health, maximum);
        last_ = health;
        hasLast_ = true;
    }
    flash_ = 0.0f;
    if (hitFlash) hitFlash->color.a = 0.0f;
}

// After every Update, so a hit taken this frame shows in this frame.
void PlayerHealthHud::LateUpdate() {
    // The fade comes before the reading, so a new hit is drawn at full strength in its own frame.
    if (flash_ > 0.0f)
        flash_ = flashTime > 0.0f ? Mathf::Max(flash_ - Time::unscaledDeltaTime / flashTime, 0.0f) : 0.0f;

    float health = 0.0f, maximum = 0.0f;
    if (Read(health, maximum)) {
        if (hasLast_ && health < last_) flash_ = 1.0f;
        last_ = health;
        hasLast_ = true;
        Show(health, maximum);
    } else {
        // Forgets the baseline, so a later player with less health is not taken for a hit.
        hasLast_ = false;
    }
    if (hitFlash) hitFlash->color.a = flashNow();
}
