// The hunt flow's companion panel: the four dogs round the carousel with their headings and
// prices, buying through the pop-up as a table of balance against price, the map buttons in
// the map selection's numbering with its locks, and the way on and back.
#include "MenuFixture.h"
#include "engine/input/Input.h"
#include "engine/loop/Time.h"
#include "engine/platform/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "menus/PlayerSelection_Script.h"
#include "menus/buyPopUP.h"

namespace menutest {
namespace {

using namespace engine;

// A test stores its balance and ownership first, then calls Make and Open, because the panel is
// expected to show the stored state as soon as it opens.
class CompanionTest : public MenuTest {
protected:
    // The index starts at 2, not 0, so finding 0 after opening proves that the panel reset it.
    // ResetForCase does not come through here, so these statics carry over between the rows of a
    // table.
    void SetUp() override {
        MenuTest::SetUp();
        PlayerSelection_Script::BIKEIndex = 2;  // what an earlier panel left
        PlayerSelection_Script::dogSelection.reset();
        buyPopUP::BIKECost = 0;
    }

    static Text* Label(const std::string& name, GameObject* parent, const std::string& value = "") {
        auto* t = Rect(name, parent, 0, 0, 60, 20)->AddComponent<Text>();
        t->text = value;
        return t;
    }

    // The panel is hidden before its component is added and stays hidden to the end, so Open is
    // its first showing and finds the fields filled in.
    PlayerSelection_Script* Make() {
        NewScene("Endless_Selection");
        menu = Rect("Main Menu", canvas, 0, 0, 1280, 720);
        maps = Rect("Map Selection", canvas, 0, 0, 1280, 720);
        maps->SetActive(false);
        panel = Rect("Companions", canvas, 0, 0, 1280, 720);
        panel->SetActive(false);
        ps = panel->AddComponent<PlayerSelection_Script>();
        ps->menuObj = menu;
        ps->levelSelection = maps;
        ps->levelloading = Rect("Loading", canvas, 0, 0);
        ps->levelloading->SetActive(false);
        ps->dashmanObj = Object("Turntable", nullptr, false);
        // The dogs hang under the turntable. Hiding the turntable hides them all but leaves each
        // dog's own active flag alone, and that flag is what ShownDog reads.
        for (int i = 0; i < 4; ++i) ps->BIKEMeshObjs.push_back(Object("Dog " + std::to_string(i), ps->dashmanObj.get()));
        ps->buyButton = MakeButton("Buy", panel, 600, 100)->gameObject;
        ps->playButton = MakeButton("Play", panel, 700, 100)->gameObject;
        ps->BIKEPriceDisplayText = Label("Price", panel, "?");
        ps->headingText = Label("Heading", panel, "?");
        // The position in this list is the map's number: "dust" is 1 and goes with scene_unlock_1,
        // "aztec" is 5. The labels start as "?", so one the panel failed to write stands out.
        const char* names[] = {"industrial", "dust", "desert", "city", "snow", "aztec"};
        for (int k = 0; k < 6; ++k) {
            Button* b = MakeButton(names[k], panel, 100.0f * k, 600);
            ps->scene.push_back(b);
            ps->ButtonText.push_back(Label("Label", b->gameObject, "?"));
        }
        ps->buyPopUpFailed = Rect("Not Enough", canvas, 0, 0);
        ps->buyPopUpFailed->SetActive(false);
        ps->buyPopUpSuccess = Rect("Confirm", canvas, 0, 0);
        ps->buyPopUpSuccess->SetActive(false);
        // The pop-up component sits on the confirmation object itself and is given the panel it
        // belongs to.
        popup = ps->buyPopUpSuccess->AddComponent<buyPopUP>();
        popup->dogSelection = panel;
        return ps;
    }

    // The scene goes live before the panel is switched on, so the panel opens in a running scene,
    // as it would after the menu. The frame lets its per-frame work run once.
    void Open() {
        Go();
        menu->SetActive(false);
        panel->SetActive(true);
        Frames(1);
    }

    std::vector<std::string> MapLabels() const {
        std::vector<std::string> out;
        for (auto& t : ps->ButtonText) out.push_back(t->text);
        return out;
    }
    std::vector<bool> MapsPressable() const {
        std::vector<bool> out;
        for (auto& b : ps->scene) out.push_back(b->interactable);
        return out;
    }
    // Gives -1 when no dog is up and -2 when several are, so a mesh left on by a step fails the
    // comparison instead of passing as the first one found.
    int ShownDog() const {
        int shown = -1;
        for (int i = 0; i < 4; ++i)
            if (ps->BIKEMeshObjs[i]->activeSelf()) {
                if (shown >= 0) return -2;  // more than one
                shown = i;
            }
        return shown;
    }

    // These are null until Make runs, and each further Make points them at the new scene's
    // objects.
    GameObject* menu = nullptr;
    GameObject* maps = nullptr;
    GameObject* panel = nullptr;
    PlayerSelection_Script* ps = nullptr;
    buyPopUP* popup = nullptr;
};

// What the panel should show after one step. buy also settles the play button, which is expected
// to be up exactly when the buy button is not.
struct DogView {
    int index;
    const char* name;
    const char* heading;
    const char* price;
    bool buy;
};

TEST_F(CompanionTest, TheCarouselGoesRoundTheFourDogsWithTheirHeadingsAndPrices) {
    // Ownership keys count from 0, so this is index 2, the dog whose animation is "dog3".
    PlayerPrefs::SetInt("isBIKE2Purchased", 1);
    // A nearly stopped clock, as a pause might leave it, so that the 1.0 below can be put down to
    // opening the panel.
    Time::timeScale = 0.001f;
    Make();
    Open();
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_EQ(PlayerSelection_Script::BIKEIndex, 0) << "a panel starts on the first dog";
    EXPECT_TRUE(ps->dashmanObj->activeSelf());
    EXPECT_EQ(PlayerSelection_Script::dogSelection.get(), panel);

    // Forward from the first dog, round past the last; dog 2 is owned.
    const DogView forward[] = {{1, "dog2", "De_Dust", "3000", true},
                               {2, "dog3", "De_Nuke", "", false},
                               {3, "dog4", "De_Aztec", "10000", true},
                               {0, "dog1", " City ", " ", false}};
    EXPECT_EQ(ShownDog(), 0);
    EXPECT_FALSE(ps->buyButton->activeSelf()) << "the free dog is never bought";
    // Four steps from index 0 visit 1, 2, 3 and then 0 again. Texts are compared exactly: the
    // owned dog has an empty price, the free one a single space.
    for (const DogView& v : forward) {
        SCOPED_TRACE(v.name);
        ps->showNextBIKE();
        EXPECT_EQ(PlayerSelection_Script::BIKEIndex, v.index);
        EXPECT_EQ(ShownDog(), v.index);
        EXPECT_EQ(ps->animation_name, v.name);
        EXPECT_EQ(ps->headingText->text, v.heading);
        EXPECT_EQ(ps->BIKEPriceDisplayText->text, v.price);
        EXPECT_EQ(ps->buyButton->activeSelf(), v.buy);
        EXPECT_EQ(ps->playButton->activeSelf(), !v.buy);
    }
    // Back from the first dog is the last; the buy button stays up however long it shows.
    ps->showPreviousBIKE();
    EXPECT_EQ(PlayerSelection_Script::BIKEIndex, 3);
    Frames(3);
    EXPECT_TRUE(ps->buyButton->activeSelf());
    EXPECT_FALSE(ps->playButton->activeSelf());
    // After the wrap from 0 to 3 this is the plain step down, 3 to 2.
    ps->showPreviousBIKE();
    EXPECT_EQ(PlayerSelection_Script::BIKEIndex, 2);
    EXPECT_EQ(ShownDog(), 2);
}

// dog is the index, one less than the number in the row's name: "dog 2" is index 1. confirm and
// poor are both false for the free dog, and coinsAfterYes is compared only in rows where confirm
// is true.
struct BuyCase {
    const char* name;
    int dog;
    int coins;
    bool confirm;  // the confirmation opens (else the not-enough pop-up, or nothing)
    bool poor;     // the not-enough pop-up opens
    int coinsAfterYes;
};

TEST_F(CompanionTest, ADogIsBoughtOnceAndOnlyWhileTheCoinsCoverItsPrice) {
    const BuyCase cases[] = {
        {"2999 for dog 2", 1, 2999, false, true, 2999},
        {"3000 for dog 2", 1, 3000, true, false, 0},
        {"5000 for dog 3", 2, 5200, true, false, 200},
        {"9999 for dog 4", 3, 9999, false, true, 9999},
        {"10000 for dog 4", 3, 10000, true, false, 0},
        {"the free dog", 0, 50000, false, false, 50000},
    };
    for (const BuyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the purchases of the row before; otherwise a dog bought there would already be
        // owned here and not be offered.
        ResetForCase();
        PlayerPrefs::SetInt("TotalCoins", c.coins);
        Make();
        Open();
        // Opening puts the index at 0, so this many steps forward land on the row's dog, and the
        // free dog needs none.
        for (int i = 0; i < c.dog; ++i) ps->showNextBIKE();
        ps->purchaseBIKEs();
        // Expected in the refused rows too, so the attempt is logged whatever comes of it. The log
        // was emptied for this row, so the line cannot come from an earlier one.
        EXPECT_TRUE(Logged("purchaseDog Index:" + std::to_string(c.dog)));
        EXPECT_EQ(ps->buyPopUpSuccess->activeSelf(), c.confirm);
        EXPECT_EQ(ps->buyPopUpFailed->activeSelf(), c.poor);
        EXPECT_EQ(PlayerPrefs::GetInt("TotalCoins"), c.coins) << "nothing is charged before Yes";
        // The refused rows and the free dog end here, with the balance already checked as
        // untouched.
        if (!c.confirm) continue;
        EXPECT_EQ(buyPopUP::BIKECost, PlayerSelection_Script::Price(c.dog));
        popup->BtnController("Yes");
        EXPECT_EQ(PlayerPrefs::GetInt("TotalCoins"), c.coinsAfterYes);
        // The key is built from the index, so the 3000 dog at index 1 is stored as
        // isBIKE1Purchased.
        EXPECT_EQ(PlayerPrefs::GetInt("isBIKE" + std::to_string(c.dog) + "Purchased"), 1);
        EXPECT_TRUE(Logged("Yes :" + std::to_string(c.dog)));
        EXPECT_FALSE(ps->buyPopUpSuccess->activeSelf());
        EXPECT_TRUE(panel->activeSelf());
        EXPECT_TRUE(ps->playButton->activeSelf()) << "a bought dog can go along at once";
        EXPECT_FALSE(ps->buyButton->activeSelf());

        // A second "Yes" (the pop-up opened again by hand) charges nothing more.
        PlayerPrefs::SetInt("TotalCoins", 20000);
        // 20000 is above the highest price of 10000, so ownership is the one thing left that can
        // stop a second charge.
        ps->buyPopUpSuccess->SetActive(true);
        popup->BtnController("Yes");
        EXPECT_EQ(PlayerPrefs::GetInt("TotalCoins"), 20000);
        ps->purchaseBIKEs();
        EXPECT_FALSE(ps->buyPopUpSuccess->activeSelf()) << "an owned dog is not offered again";
    }
}

TEST_F(CompanionTest, YesChecksTheBalanceAgainAndNoChangesNothing) {
    PlayerPrefs::SetInt("TotalCoins", 6000);
    Make();
    Open();
    // Two steps from index 0 reach index 2, so the ownership key to watch is isBIKE2Purchased.
    ps->showNextBIKE();
    ps->showNextBIKE();  // dog 3, 5000
    ps->purchaseBIKEs();
    // The button names tried next mean nothing unless the pop-up is up, so the test stops here if
    // it is not.
    ASSERT_TRUE(ps->buyPopUpSuccess->activeSelf());
    popup->BtnController("no");  // names compare exactly
    popup->BtnController("");
    EXPECT_TRUE(ps->buyPopUpSuccess->activeSelf());
    popup->BtnController("No");
    EXPECT_FALSE(ps->buyPopUpSuccess->activeSelf());
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCoins"), 6000);
    EXPECT_EQ(PlayerPrefs::GetInt("isBIKE2Purchased"), 0);

    // Coins spent elsewhere while the pop-up was up: "Yes" buys nothing and never goes below 0.
    ps->purchaseBIKEs();
    // 4000 is below the 5000 that was covered when the pop-up opened, so a "Yes" relying on the
    // earlier check would leave -1000.
    PlayerPrefs::SetInt("TotalCoins", 4000);
    popup->BtnController("Yes");
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCoins"), 4000);
    EXPECT_EQ(PlayerPrefs::GetInt("isBIKE2Purchased"), 0);
    EXPECT_TRUE(ps->buyButton->activeSelf());

    // The pop-up opened for one dog while another is shown charges the one shown.
    PlayerPrefs::SetInt("TotalCoins", 6000);
    // 6000 covers the 5000 dog, so the confirmation opens for index 2. After the step back "Yes"
    // takes 3000 and leaves 3000; charging the dog it was opened for would leave 1000.
    ps->purchaseBIKEs();
    ps->showPreviousBIKE();  // dog 2, 3000
    popup->BtnController("Yes");
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCoins"), 3000);
    EXPECT_EQ(PlayerPrefs::GetInt("isBIKE1Purchased"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("isBIKE2Purchased"), 0);
}

TEST_F(CompanionTest, MapButtonsChooseOnlyOpenMapsInTheMapSelectionsNumbering) {
    Make();
    Open();
    // Fresh install: only the first map is open, and it is the selected one.
    EXPECT_EQ(MapLabels(), (std::vector<std::string>{"Selected", "Locked", "Locked", "Locked", "Locked", "Locked"}));
    // The selected map cannot be pressed either, so on a fresh install all six buttons are dead.
    EXPECT_EQ(MapsPressable(), (std::vector<bool>{false, false, false, false, false, false}));
    ps->BtnController("dust");
    EXPECT_EQ(PlayerPrefs::GetInt("isScene_Selected"), 0) << "a locked map is not chosen";
    // A refused press must not create the key at all, not even with the value 0.
    EXPECT_FALSE(PlayerPrefs::HasKey("scene_unlock_1"));

    PlayerPrefs::SetInt("scene_unlock_1", 1);
    PlayerPrefs::SetInt("scene_unlock_5", 1);
    // "nuke" is no map here and "Industrial" has the wrong case, so both leave 5 chosen. The last
    // press then moves to 0, which shows that the exact name does work.
    const std::pair<const char*, int> presses[] = {{"dust", 1}, {"aztec", 5}, {"nuke", 5}, {"Industrial", 5},
                                                   {"industrial", 0}};
    for (const auto& [name, stored] : presses) {
        SCOPED_TRACE(name);
        // No frame runs between the press and the checks, so the press itself has to bring all
        // labels and buttons up to date.
        ps->BtnController(name);
        EXPECT_EQ(PlayerPrefs::GetInt("isScene_Selected"), stored);
        for (int k = 0; k < 6; ++k) {
            // Map 0 is open from the start, 1 and 5 through the keys set above. With 1 stored,
            // maps 0 and 5 read "Select", 1 reads "Selected" and 2, 3 and 4 read "Locked".
            const bool open = k == 0 || k == 1 || k == 5;
            EXPECT_EQ(ps->ButtonText[k]->text, !open ? "Locked" : k == stored ? "Selected" : "Select") << k;
            EXPECT_EQ(ps->scene[k]->interactable, open && k != stored) << k;
        }
    }
    // Choosing maps opens no level of any map.
    for (const char* map : {"", "Endless", "Only_de_dust", "Only_de_aztec"})
        EXPECT_FALSE(PlayerPrefs::HasKey(std::string(map) + "_level_1")) << map;
}

TEST_F(CompanionTest, PlayGoesOnToTheMapsAfterASecondAndBackReturnsToTheMenu) {
    Make();
    Open();
    ps->BtnController("Play");
    // A second press during the wait must not disturb the one already running.
    ps->BtnController("Play");
    EXPECT_TRUE(ps->levelloading->activeSelf());
    // 48 frames of 0.02 s stop just short of the second; the three frames after them reach 1.02 s,
    // just past it.
    Run(0.96);
    EXPECT_TRUE(panel->activeSelf());
    Run(0.06);
    EXPECT_FALSE(ps->levelloading->activeSelf());
    EXPECT_TRUE(maps->activeSelf());
    EXPECT_FALSE(panel->activeSelf());
    // The turntable is not a child of the panel, so hiding the panel does not hide it by itself;
    // the panel's code has to.
    EXPECT_FALSE(ps->dashmanObj->activeSelf()) << "the dogs go with the panel";

    maps->SetActive(false);
    // The turntable is checked right after this with no frame between, so switching the panel on
    // must show the dogs at once.
    panel->SetActive(true);
    EXPECT_TRUE(ps->dashmanObj->activeSelf());
    ps->BtnController("Back");
    EXPECT_TRUE(menu->activeSelf());
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("FromLevel"), 1);

    // The back key does the same, and takes an open pop-up along.
    menu->SetActive(false);
    panel->SetActive(true);
    PlayerPrefs::SetInt("TotalCoins", 5000);
    // One step from the first dog is the 3000 one, which 5000 covers, so the confirmation opens
    // and there is a pop-up to take along.
    ps->showNextBIKE();
    ps->purchaseBIKEs();
    ASSERT_TRUE(ps->buyPopUpSuccess->activeSelf());
    // The frame with the key held must change nothing; the panel closes in the frame that sees the
    // release.
    Input::SetKey(KeyCode::Escape, true);
    Frames(1);
    EXPECT_TRUE(panel->activeSelf());
    Input::SetKey(KeyCode::Escape, false);
    Frames(1);
    EXPECT_TRUE(menu->activeSelf());
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(ps->buyPopUpSuccess->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCoins"), 5000);
}

}  // namespace
}  // namespace menutest
