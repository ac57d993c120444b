#pragma once
// The older variant of the City/Forest mission UI, used by scenes that bind its operations to
// buttons and animations: no kill counter, no level analytics, a result screen
// (`everything_panels`) with a close cross before the success panel, and ad icons hidden
// behind the panels.
//
// As in GamePlayUIManager, a level is decided once.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

class GamePlay_UI_Handler : public engine::MonoBehaviour {
    LS_OBJECT(GamePlay_UI_Handler, engine::MonoBehaviour)
public:
    using Objects = std::vector<engine::Ref<engine::GameObject>>;

    static inline engine::Ref<GamePlay_UI_Handler> instance;
    // Game_Controller's helicopter list for the intro step; it points this at its list when it
    // wakes. Null: the step has nothing to start.
    static inline Objects* (*helycopters)() = nullptr;

    engine::Ref<engine::GameObject> successPanel;
    engine::Ref<engine::GameObject> failedPanel;
    engine::Ref<engine::GameObject> pausedPanel;
    engine::Ref<engine::GameObject> loadingPanel;
    engine::Ref<engine::GameObject> ObjectivePanel;
    engine::Ref<engine::GameObject> everything_panels;
    engine::Ref<engine::GameObject> crossbutton;
    engine::Ref<engine::GameObject> ad_icons;  // may be unset
    Objects GunsModel;
    Objects GunsBolt;
    Objects DummyGuns;
    engine::Ref<engine::GameObject> hitText;
    engine::Ref<engine::GameObject> ScoreText;
    engine::Ref<engine::Text> HuntedAnimal;
    std::vector<int> kills;  // targets per level index
    bool loading = false;    // the restart bar is filling
    engine::Ref<engine::Image> loadingimage;
    engine::Ref<engine::Text> failedText;
    engine::Ref<engine::GameObject> CrossHair_Image;
    engine::Ref<engine::GameObject> gameplay;
    engine::Ref<engine::Text> ZoomText;
    engine::Ref<engine::Text> Distance;
    Objects IntialObjects;
    Objects controllerObjects;  // 0 carries the controls' canvas, 1.. the controls
    int beforekillTotalEnemies = 0;

    void Awake() override;
    void Start() override;
    void Update() override;

    void OnObjectiveOk();
    void delay();
    void Complete_level();
    void Level_Completed();
    void Waitcross();
    void cross();
    void Level_Failed();
    void Lev_Com_Wait();
    void Lev_Fail_Wait();
    void Lev_Fail_Text();

    void OnTapPause();
    void OnTapResume();
    void OnTapNext();
    void OnTapRestart();
    void OnTapRestart_Success();
    void OnTapHome();

    void hitText_Off();
    void HeadShotScore();
    void BodyShotScore();

    // The helicopter slot of the intro for a level index, or -1 (level 5 has none).
    static int HelycopterSlot(int levelIndex);

private:
    enum class Outcome { Open, Won, Lost };

    engine::Routine HideHitTexts();
    engine::Routine Reload();
    void ShotScore(int coins);

    Outcome outcome_ = Outcome::Open;
};
