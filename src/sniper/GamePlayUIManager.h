#pragma once
// The in-mission UI of the sniper missions: hit pop-ups, the zoom read-out and the failure
// panel, reached by the rifle, the bullets and the hit zones through `instance`.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

class GamePlayUIManager : public engine::MonoBehaviour {
    LS_OBJECT(GamePlayUIManager, engine::MonoBehaviour)
public:
    static inline engine::Ref<GamePlayUIManager> instance;

    engine::Ref<engine::GameObject> failedPanel;
    engine::Ref<engine::GameObject> successPanel;
    engine::Ref<engine::GameObject> missionCompletePanel;  // after the last City level
    engine::Ref<engine::GameObject> hitText;
    engine::Ref<engine::GameObject> ScoreText;
    engine::Ref<engine::Text> failedText;  // the reason line on the failure panel
    engine::Ref<engine::Text> ZoomText;
    int beforekillTotalEnemies = 0;

    void Awake() override;

    // Freezes the mission behind the failure panel; callers with a reason write it into
    // `failedText` right after.
    void Level_Failed();
    // A City or Forest target has died (the kit's hook has lowered `totalEnemy`): with none
    // left the level is decided, and 3 s of game time later `Lev_Com_Wait` completes it.
    void Complete_level();
    void Lev_Com_Wait();
    // The success panel, the next level unlocked, the scene frozen.
    void Level_Completed();
    // The level has been won or lost; neither happens after the other.
    bool decided() const { return decided_; }
    // Hides the hit pop-ups 2.5 s of game time from now.
    void hitText_Off();

private:
    engine::Routine HideHitTexts();

    bool decided_ = false;
};
