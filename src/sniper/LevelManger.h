#pragma once
// The Sea mission scene's manager beside the mission controller: hands the player the ship
// missions' weapon and facing, hides the ship where it does not belong, counts the enemies
// killed in the mission, sends mission 1's helicopter off after the second kill, and plays a
// voice line when one objective is left.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class AudioSource;
}
class FPSPlayer;
class PlayerWeapons;

class LevelManger : public engine::MonoBehaviour {
    LS_OBJECT(LevelManger, engine::MonoBehaviour)
public:
    static inline engine::Ref<LevelManger> instance;
    // Enemies (and drones) killed in this mission; back to 0 with every load of the scene.
    static inline int EnemyLength = 0;

    engine::Ref<engine::GameObject> ship;
    engine::Ref<engine::GameObject> FPSMain;
    engine::Ref<engine::GameObject> fps;
    engine::Ref<FPSPlayer> FPSPlayerComponent;
    engine::Ref<engine::GameObject> PlayerWeapon;
    engine::Ref<PlayerWeapons> FPSWeapon;
    engine::Ref<engine::GameObject> handbtn;
    engine::Ref<engine::GameObject> gunChangeBtn;
    engine::Ref<engine::GameObject> objconn;
    engine::Ref<engine::AudioSource> L1VC;
    std::vector<engine::Ref<engine::AudioSource>> clips;
    bool levelClipCheck = false;
    engine::Ref<engine::GameObject> tutorialPanel;
    engine::Ref<engine::GameObject> Trackpad;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    void FindKitPlayer();
    void GiveWeapon(int n);
    int pendingWeapon_ = 0;  // a weapon to hand over once the kit's weapons are live
};
