#pragma once
// The hunt flow's companion panel: four dogs on a turntable, browsed round in a circle; the
// free one and those bought may be taken along, the others are bought through a confirmation
// pop-up (buyPopUP). Its map buttons choose a map as the map selection numbers them, and only
// an open one. "Play" goes on to the map selection after a short loading overlay.
#include <array>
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

class PlayerSelection_Script : public engine::MonoBehaviour {
    LS_OBJECT(PlayerSelection_Script, engine::MonoBehaviour)
public:
    // The companion shown; shared, back to 0 whenever a panel with this component starts.
    static inline int BIKEIndex = 0;
    // The panel of the companion panel opened last.
    static inline engine::Ref<engine::GameObject> dogSelection;

    std::string animation_name;
    engine::Ref<engine::GameObject> buyButton;
    engine::Ref<engine::GameObject> playButton;
    engine::Ref<engine::GameObject> buyPopUpSuccess;
    engine::Ref<engine::GameObject> buyPopUpFailed;
    engine::Ref<engine::GameObject> levelSelection;
    engine::Ref<engine::GameObject> levelloading;
    engine::Ref<engine::GameObject> menuObj;
    // Shown while the panel is open (the turntable with the dogs).
    engine::Ref<engine::GameObject> dashmanObj;
    std::vector<engine::Ref<engine::GameObject>> BIKEMeshObjs;
    engine::Ref<engine::Text> BIKEPriceDisplayText;
    engine::Ref<engine::Text> headingText;
    engine::Ref<engine::AudioSource> btnSound;
    // Label and button of each map, indexed like "isScene_Selected".
    std::vector<engine::Ref<engine::Text>> ButtonText;
    std::vector<engine::Ref<engine::Button>> scene;

    struct Companion {
        const char* name;
        const char* heading;
        int price;  // 0: free, always owned
    };
    static constexpr std::array<Companion, 4> kCompanions = {{
        {"dog1", " City ", 0}, {"dog2", "De_Dust", 3000}, {"dog3", "De_Nuke", 5000}, {"dog4", "De_Aztec", 10000}}};
    // The map buttons' names, in the numbering of "isScene_Selected" the map selection uses.
    static constexpr std::array<std::string_view, 6> kMapButtons = {"industrial", "dust", "desert",
                                                                    "city",       "snow", "aztec"};

    // Whether companion `index` may be taken along (the free one always; others once bought).
    static bool Owned(int index);
    // The price of companion `index`, or -1 for one that is not sold (the free one, unknown).
    static int Price(int index);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void showNextBIKE();
    void showPreviousBIKE();
    void purchaseBIKEs();
    void BtnController(std::string_view btnName);
    void ButtonClick();

    // The shown companion's model, heading, price and buttons, from BIKEIndex and the store.
    void ShowDetails();
    // The map labels ("Selected", "Select", "Locked") and which map buttons may be pressed.
    void RefreshMaps();

private:
    void ShowModel();
    engine::Routine PlaySequence();

    bool transition_ = false;  // the Play sequence is under way
};
