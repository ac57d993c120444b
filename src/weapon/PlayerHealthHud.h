#pragma once
// The player's health on screen, for every mission where enemies shoot back: a filled bar
// that runs from green through yellow to red with the hit points as a number beside it, and a
// red glow at the screen's edges whenever the health drops. The glow fades in real time, so a
// hit reads the same in slow motion or behind the briefing, and it never lingers.
//
// It reads the character kit's player (`player`, else the running scene's player) against its
// maximum; a player who is down reads 0. Another health pool is shown by handing the HUD a
// source in code (SetSource) - the bar and the glow work the same.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
class FPSPlayer;

class PlayerHealthHud : public engine::MonoBehaviour {
    LS_OBJECT(PlayerHealthHud, engine::MonoBehaviour)
public:
    engine::Ref<FPSPlayer> player;       // the scene's player when unset
    float maxHealth = 0.0f;              // full health; 0 takes the player's maximum
    engine::Ref<engine::Image> fill;     // a filled image: fillAmount = health / maximum
    engine::Ref<engine::Text> valueText; // the hit points, rounded up
    engine::Ref<engine::Image> hitFlash; // the edge glow; its alpha is driven here
    engine::Color healthyColor = engine::Color(0.24f, 0.86f, 0.42f, 1.0f);
    engine::Color woundedColor = engine::Color(0.95f, 0.76f, 0.2f, 1.0f);
    engine::Color criticalColor = engine::Color(1.0f, 0.23f, 0.19f, 1.0f);
    float flashAlpha = 0.6f;             // the glow's alpha the moment a hit lands
    float flashTime = 0.45f;             // seconds of real time it takes to fade away

    // Run with the hit points shown whenever they change (and when first shown).
    static inline std::vector<std::function<void(float)>> onShownChanged;

    // Shows another health pool: `health` is read every frame against `maximum`. An empty
    // function goes back to the player.
    void SetSource(std::function<float()> health, float maximum);

    void Start() override;
    void LateUpdate() override;

    // What the bar shows now, and the glow's alpha.
    float shownHealth() const { return shown_; }
    float flashNow() const;

private:
    // False when there is nothing to read (no player in the scene).
    bool Read(float& health, float& maximum) const;
    void Show(float health, float maximum);

    std::function<float()> source_;
    float sourceMax_ = 100.0f;
    float shown_ = 0.0f;
    bool hasShown_ = false;
    float last_ = 0.0f;
    bool hasLast_ = false;
    float flash_ = 0.0f;  // 1 at a hit, down to 0
};
