#pragma once
// The arena's heads-up display and play rules: health and ammunition readouts, the score of
// soldiers and targets down, the crosshair (hidden in a scope), the aim-down-sights zoom from
// the held "Zoom" control, the "down" panel with a restart on Reload or Jump, a switch to the
// other range on "Toggle Camera", and the mouse cursor locked for mouse look (Escape frees it).
// It works with either kit's player: the character kit's FPSPlayer and PlayerWeapons, or the
// rifle kit's GunHanddle.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
class FPSPlayer;
class GunHanddle;
class PlayerWeapons;

namespace demo {

class ArenaHud : public engine::MonoBehaviour {
    LS_OBJECT(ArenaHud, engine::MonoBehaviour)
public:
    engine::Ref<FPSPlayer> player;       // the kit's player when unset
    engine::Ref<PlayerWeapons> weapons;  // the character kit's weapons, if any
    engine::Ref<GunHanddle> rifles;      // the rifle kit's handler, if any
    engine::Ref<engine::Text> healthText;
    engine::Ref<engine::Image> healthBar;
    engine::Ref<engine::Text> weaponText;
    engine::Ref<engine::Text> ammoText;
    engine::Ref<engine::Text> scoreText;
    engine::Ref<engine::GameObject> crosshair;
    engine::Ref<engine::GameObject> downPanel;
    std::string otherScene;  // where "Toggle Camera" goes; empty stays
    bool lockCursor = true;

    // The round pictures of the display: "ArenaDisc" (filled), "ArenaRing", and the scope's
    // "ArenaScope" (black round a clear circle).
    static void RegisterTextures();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // What the readouts show now (also what the tests read).
    std::string HealthLine() const;
    std::string WeaponLine() const;
    std::string AmmoLine() const;
    std::string ScoreLine() const;

private:
    FPSPlayer* Player() const;
    bool PlayerDown() const;
    bool Scoped() const;
    void SetCursorLocked(bool locked);
    static void Show(engine::Text* text, const std::string& line);

    int soldiers_ = 0;  // in the scene at the start
    int targets_ = 0;
};

}  // namespace demo
