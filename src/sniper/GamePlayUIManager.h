#pragma once
// The in-mission UI of the sniper missions, reached through `instance`: the hit pop-ups, the
// zoom read-out and the failure panel (every mission), and for City and Forest the objective
// panel, the on-screen controls, pause, the result panels, the restart loading bar, the
// unlocking of the next level and the analytics of level results.
//
// A level is decided once: after a failure nothing completes it, after a completion nothing
// fails it.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

class GamePlayUIManager : public engine::MonoBehaviour {
    LS_OBJECT(GamePlayUIManager, engine::MonoBehaviour)
public:
    using Objects = std::vector<engine::Ref<engine::GameObject>>;

    static inline engine::Ref<GamePlayUIManager> instance;
    // The City/Forest level manager's helicopter list for the intro step; the level manager
    // points this at its list when it wakes. Null: the step has nothing to start.
    static inline Objects* (*helycopters)() = nullptr;

    engine::Ref<engine::GameObject> successPanel;
    engine::Ref<engine::GameObject> missionCompletePanel;
    engine::Ref<engine::GameObject> failedPanel;
    engine::Ref<engine::GameObject> pausedPanel;
    engine::Ref<engine::GameObject> loadingPanel;
    engine::Ref<engine::GameObject> ObjectivePanel;
    Objects GunsModel;  // entry 0 of each rifle list is the one in use
    Objects GunsBolt;
    Objects DummyGuns;
    engine::Ref<engine::GameObject> hitText;
    engine::Ref<engine::GameObject> ScoreText;
    engine::Ref<engine::Text> HuntedAnimal;  // killed / to kill; none in the Sea scene
    std::vector<int> kills;                  // targets per level index
    bool loading = false;                    // the restart bar is filling
    engine::Ref<engine::Image> loadingimage;
    engine::Ref<engine::Text> failedText;  // the reason line on the failure panel
    engine::Ref<engine::GameObject> CrossHair_Image;
    engine::Ref<engine::GameObject> gameplay;  // hidden while a level's intro plays
    engine::Ref<engine::Text> ZoomText;
    Objects IntialObjects;      // shown with the objective panel
    Objects controllerObjects;  // 0 carries the controls' canvas, 1.. the controls
    int beforekillTotalEnemies = 0;

    void Awake() override;
    void Start() override;
    void Update() override;

    void OnObjectiveOk();
    // The level's scripted intro (City only), 1.5 s after OK.
    void delay();
    // After every kill, once `totalEnemy` is lowered: finishes the level when none is left.
    void Complete_level();
    void Level_Completed();
    // The level has been won or lost; neither happens after the other.
    bool decided() const { return outcome_ != Outcome::Open; }
    // Freezes the mission behind the failure panel; callers with a reason write it into
    // `failedText` right after.
    void Level_Failed();
    void Lev_Com_Wait();
    void Lev_Fail_Wait();
    void Lev_Fail_Text();

    void OnTapPause();
    void OnTapResume();
    void OnTapNext();
    void OnTapNextMission();
    void OnTapRestart();
    void OnTapRestart_Success();
    void OnTapHome();

    // Hides the hit pop-ups 2.5 s of game time from now.
    void hitText_Off();
    void HeadShotScore();
    void BodyShotScore();
    void cross();

    // The helicopter slot of the City intro for a level index, or -1.
    static int HelycopterSlot(int levelIndex);

private:
    enum class Outcome { Open, Won, Lost };

    engine::Routine HideHitTexts();
    engine::Routine Reload();
    void ShotScore(int coins);
    // Entry CurrLevelIndex of `kills`, or -1 (logged once) when the list is short.
    int KillsForLevel();

    Outcome outcome_ = Outcome::Open;
    bool killsWarned_ = false;
};
