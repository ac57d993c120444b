#pragma once
// The sniper flow's main menu: loads the progress once per run, opens the second campaign
// once enough Sea missions are done, sends the very first play straight into a mission and
// later plays to the level selection, starts the endless mode, opens the store links, resets
// the progress, and asks before quitting (also on the back key).
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/loop/AsyncOperation.h"
#include "engine/loop/Coroutine.h"

namespace engine {
class AudioSource;
class Button;
class Slider;
class Text;
}  // namespace engine
class NoticePanel;

class MainMenu2 : public engine::MonoBehaviour {
    LS_OBJECT(MainMenu2, engine::MonoBehaviour)
public:
    // The current main menu; each new one takes over.
    static inline engine::Ref<MainMenu2> ins;

    engine::Ref<engine::GameObject> HelpScreen;
    engine::Ref<engine::GameObject> ExitDialogue;
    engine::Ref<engine::GameObject> campaign1;
    engine::Ref<engine::GameObject> campaign2;
    engine::Ref<engine::GameObject> LoadingScreen;
    engine::Ref<engine::Slider> FillBar;
    engine::Ref<engine::GameObject> IntroPanel;
    engine::Ref<engine::Text> introTxt;
    std::string IntroString =
        "Hello Soldier, This is General Halden of special command, I will be guiding you through your missions.";
    engine::Ref<engine::AudioSource> IntroDialogue;
    engine::Ref<engine::Button> OkayBtn;
    // Says so when a button asks for a part of the game that is not built yet.
    engine::Ref<NoticePanel> ComingSoon;
    // The background load of a start sequence, shown on FillBar while set.
    std::shared_ptr<engine::AsyncOperation> async;

    void Awake() override;
    void Start() override;
    void Update() override;

    void PlayLevel(int level);
    void PlayBtn();
    void PlayEndlessMode();
    void setActiveExit();
    void Exit();
    void OkayBtnPressed();
    void ShowRateUs();
    void MoreFunBtn();
    void ResetSaveData();

    // The general's typed greeting; nothing in the menu starts it on its own.
    engine::Routine IntroShow();

private:
    engine::Routine LevelStart();
    engine::Routine EndlessStart();
    // Shared tail of both start sequences: waits for the load of `scene`, and if it could not
    // be done takes the loading screen away and tells the player, so the menu stays usable.
    engine::Routine AwaitLoad(std::string scene);
};
