#pragma once
// The hunt flow's weapon and health shop: three tabs (assaults, snipers, health), weapons to
// equip, three items bought with the hunt coins (a grenade pack, health kits, a health boost),
// the coin counter, a short-lived alert line, and the rewarded video that pays 500 coins.
// Its results live in the store, where the hunt missions read them.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/loop/Coroutine.h"

namespace engine {
class AudioSource;
class Button;
class Text;
}  // namespace engine

class WeaponManager : public engine::MonoBehaviour {
    LS_OBJECT(WeaponManager, engine::MonoBehaviour)
public:
    // The menu panels the shop switches between.
    engine::Ref<engine::GameObject> mainMenu;
    engine::Ref<engine::GameObject> levelSelection;
    engine::Ref<engine::GameObject> weaponSelection;
    engine::Ref<engine::GameObject> Loading;
    engine::Ref<engine::GameObject> gos_Cong;
    engine::Ref<engine::GameObject> gos_VideoNotAvaiable;
    engine::Ref<engine::Text> buyAlert;
    engine::Ref<engine::Text> TotalCoins;
    // What the last click was.
    int WeaponIndex = 0;
    int HealthIndex = 0;
    bool weaponclick = false;
    bool healthclick = false;
    // Weapon i: price label, button label, button, price. WeaponText's length is the number
    // of weapons.
    std::vector<engine::Ref<engine::Text>> WeaponText;
    std::vector<engine::Ref<engine::Text>> ButtonText;
    std::vector<engine::Ref<engine::Button>> weapons;
    std::vector<int> WeaponPrice;
    // Item j: price label, button label, price. healthButtonText's length is the number of items.
    std::vector<engine::Ref<engine::Text>> HealthText;
    std::vector<engine::Ref<engine::Text>> healthButtonText;
    std::vector<int> HealthPrice;
    // Tab k: its button, and the page it shows; [0] normal tab sprite, [1] selected.
    std::vector<engine::Ref<engine::Button>> buttonSelection;
    std::vector<std::string> buttonSelectionSprite;
    std::vector<engine::Ref<engine::GameObject>> selectedMenu;
    engine::Ref<engine::AudioSource> btnSound;

    // The shop's weapons and items.
    static constexpr int kWeapons = 8;
    static constexpr int kGrenadePack = 0, kHealthKits = 1, kHealthBoost = 2;

    void OnEnable() override;
    void Update() override;

    void Btn_Controller(std::string_view btnName);
    void PurchaseWeapons(std::string_view btnWeaponIndex);
    void PurchaseHealths(std::string_view btnHealthIndex);
    void BtnNext();
    // The rewarded-video button: shows a video, and one watched to the end pays CoinsAdded.
    void WatchVideo();

    // How a rewarded video ended, from the ad network named.
    void CoinsAdded(bool completed, std::string_view network);
    void adReward();
    void VideoNotShow();
    void VideoNotShowClose();
    void Congratulaion();
    void CloseDialogue();

    void HideAlert();
    void ButtonClick();

private:
    void FindButtonClicked();
    void FindButtonClickedName();
    void LabelWeapons(int equipped);
    void Alert(const std::string& text);
    engine::Routine NextPanel();

    bool transition_ = false;  // the continue sequence is under way
};
