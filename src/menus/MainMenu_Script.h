#pragma once
// The hunt flow's main menu panel in "Endless_Selection": grants the starting coins and
// equipment once per installation, shows the coin balance, and leads to the weapon shop, the
// shop panel, the training course, the settings, three outside links and an exit question
// (the back key asks it too). Every way out shows the loading overlay for a while first; one
// such transition runs at a time.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/loop/Coroutine.h"

namespace engine {
class AudioSource;
class Text;
}  // namespace engine
class NoticePanel;

class MainMenu_Script : public engine::MonoBehaviour {
    LS_OBJECT(MainMenu_Script, engine::MonoBehaviour)
public:
    engine::Ref<engine::GameObject> WeaponStore;
    engine::Ref<engine::GameObject> ExitPanel;
    engine::Ref<engine::GameObject> levelloading;
    engine::Ref<engine::GameObject> settingPanel;
    engine::Ref<engine::GameObject> shopPanel;
    engine::Ref<engine::GameObject> gos_Cong;
    engine::Ref<engine::GameObject> gos_VideoNotAvaiable;
    engine::Ref<engine::Text> TotalCoins;
    engine::Ref<engine::AudioSource> btnSound;
    // While true the back key does not ask about leaving; cleared whenever the menu opens.
    bool IsShow = false;
    // Tells the player when the training course is not in the game yet.
    engine::Ref<NoticePanel> ComingSoon;

    // The first-start gift: coins (replacing any balance), grenades and a health kit.
    static constexpr int kFirstCoins = 500;
    static constexpr int kFirstGrenades = 2;
    static constexpr int kFirstHealthKits = 1;
    // What a rewarded video watched to the end pays.
    static constexpr int kVideoCoins = 500;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void BtnController(std::string_view btnName);
    void ExitBack();
    void ExitOK();
    void OpenLink(std::string link);
    void WatchVideo(int bonusPoints);
    void ButtonClick();

    // Rewarded-video outcomes (CoinsAdded is called from code, with the network that paid).
    void CoinsAdded(bool completed, std::string_view network);
    void VideoNotShow();
    void VideoNotShowClose();
    void Congratulaion();
    void CloseDialogue();

    // Whether a timed transition is under way (further transition presses are ignored).
    bool InTransition() const { return transition_; }

private:
    engine::Routine WeaponShopSequence();
    engine::Routine ShopPanelSequence();
    engine::Routine TrainingSequence();
    // Starts `routine` unless a transition runs already.
    void Transition(engine::Routine (MainMenu_Script::*routine)());

    bool transition_ = false;
};
