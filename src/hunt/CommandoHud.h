#pragma once
// The hunt display's reading of the commando: the reticle turns green while the view's centre
// is on a living terrorist (a character whose hits still count) and white otherwise, and the
// weapon in hand shows its name and rounds.
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine
class WeaponBehavior;

class CommandoHud : public engine::MonoBehaviour {
    LS_OBJECT(CommandoHud, engine::MonoBehaviour)
public:
    engine::Ref<engine::Image> reticle;
    engine::Ref<engine::Text> weaponText;
    engine::Ref<engine::Text> ammoText;
    engine::Color onTarget{0.0f, 1.0f, 0.0f, 1.0f};
    engine::Color offTarget{1.0f, 1.0f, 1.0f, 1.0f};
    float range = 300.0f;

    void Update() override;

    // True when `hit` belongs to a character that is not dead yet.
    static bool LivingTarget(const engine::GameObject* hit);
    // "12 / 48" for a gun, the grenades left for grenades, nothing for a blade.
    static std::string AmmoText(const WeaponBehavior& weapon);
};
