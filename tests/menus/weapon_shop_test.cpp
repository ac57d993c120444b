// The hunt flow's weapon and health shop: what each opening resets, equipping, the items as a
// table of balance against price and repeat buys, the tabs, and the way on and back.
#include "MenuFixture.h"
#include "engine/platform/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "menus/SliderController.h"
#include "menus/WeaponManager.h"

namespace menutest {
namespace {

using namespace engine;

// Lays out the weapon and item shop by hand and drives it through the methods its buttons would
// call, checking labels, pages and the PlayerPrefs keys that carry coins, ownership and equipment.
// The order is fixed: store what an earlier visit left, Make() the scene, then Open() it. Showing
// the panel is what counts as an opening and resets weapons, tab and health items, so hiding and
// showing it again starts a new visit. Coins and bought supplies carry over between visits.
class WeaponShopTest : public MenuTest {
protected:
    static Text* Label(const std::string& name, GameObject* parent, const std::string& value = "") {
        auto* t = Rect(name, parent, 0, 0, 60, 20)->AddComponent<Text>();
        t->text = value;
        return t;
    }

    // The shop as the scene lays it out: eight weapon cards, three item cards, three tabs
    // with a page each; the shop panel hidden until Open().
    WeaponManager* Make(std::vector<int> itemPrices = {150, 200, 400}) {
        NewScene("Endless_Selection");
        main = Rect("Main Menu", canvas, 0, 0, 1280, 720);
        next = Rect("Companions", canvas, 0, 0, 1280, 720);
        next->SetActive(false);
        panel = Rect("Weapon Shop", canvas, 0, 0, 1280, 720);
        // Hidden before the component is added: showing the panel starts the opening reset, which
        // needs the lists filled in below.
        panel->SetActive(false);
        shop = panel->AddComponent<WeaponManager>();
        shop->mainMenu = main;
        shop->levelSelection = next;
        shop->weaponSelection = panel;
        shop->Loading = Rect("Loading", canvas, 0, 0);
        shop->Loading->SetActive(false);
        shop->buyAlert = Label("Alert", panel);
        shop->TotalCoins = Label("Coins", panel);
        for (int k = 0; k < 3; ++k) {
            shop->buttonSelection.push_back(MakeButton("Tab " + std::to_string(k), panel, 100.0f * k, 600));
            shop->selectedMenu.push_back(Rect("Page " + std::to_string(k), panel, 0, 0, 1280, 500));
        }
        // Index 0 is the look of an unselected tab, index 1 that of the selected one.
        shop->buttonSelectionSprite = {"TabNormal", "TabSelected"};
        // Weapon cards all sit on page 0 and item cards on page 2; page 1 stays empty, which is
        // enough to test the switching.
        GameObject* weaponsPage = shop->selectedMenu[0].get();
        for (int i = 0; i < WeaponManager::kWeapons; ++i) {
            Button* b = MakeButton("Weapon " + std::to_string(i), weaponsPage, 100.0f * i, 100);
            shop->weapons.push_back(b);
            // The button, price label, button label and price of a weapon share one index across
            // four lists, so all four must grow together.
            shop->WeaponText.push_back(Label("Price", b->gameObject, "900"));
            shop->ButtonText.push_back(Label("Label", b->gameObject, "Buy"));
            shop->WeaponPrice.push_back(900);
        }
        GameObject* itemsPage = shop->selectedMenu[2].get();
        // As many cards as prices: Make({150, -5}) gives two cards, and a test that wants a card
        // without a price adds it afterwards.
        for (int j = 0; j < int(itemPrices.size()); ++j) {
            Button* b = MakeButton("Item " + std::to_string(j), itemsPage, 100.0f * j, 100);
            shop->HealthText.push_back(Label("Price", b->gameObject));
            shop->healthButtonText.push_back(Label("Label", b->gameObject, "Buy"));
        }
        // Moved only here, after the loop above has used its size.
        shop->HealthPrice = std::move(itemPrices);
        return shop;
    }

    void Open() {
        // The scene starts with the shop still hidden; only then do menu and shop change places,
        // as they would for a player.
        Go();
        main->SetActive(false);
        panel->SetActive(true);
        Frames(1);
    }

    // The whole row in weapon order, so one comparison also catches a second weapon wrongly marked
    // as equipped.
    std::vector<std::string> WeaponLabels() const {
        std::vector<std::string> out;
        for (auto& t : shop->ButtonText) out.push_back(t->text);
        return out;
    }
    std::vector<bool> Pressable() const {
        std::vector<bool> out;
        for (auto& b : shop->weapons) out.push_back(b->interactable);
        return out;
    }

    GameObject* main = nullptr;
    GameObject* next = nullptr;
    GameObject* panel = nullptr;
    WeaponManager* shop = nullptr;
};

TEST_F(WeaponShopTest, EachOpeningOwnsEveryWeaponEquipsTheFirstSelectsTheFirstTabAndReopensTheItems) {
    // What an earlier visit left: weapon 5 equipped, the sniper tab, both health items bought.
    PlayerPrefs::SetInt("isWeapon_Equiped", 5);
    PlayerPrefs::SetInt("isButton_Selected", 1);
    PlayerPrefs::SetInt("isHealth1Purchased", 1);
    PlayerPrefs::SetInt("isHealth2Purchased", 1);
    // Coins are no part of the reset: these 777 must show unchanged on the counter.
    PlayerPrefs::SetInt("TotalCoins", 777);
    Make();
    Open();
    for (int i = 0; i < WeaponManager::kWeapons; ++i) {
        EXPECT_EQ(PlayerPrefs::GetInt("isWeapon" + std::to_string(i) + "Purchased"), 1) << i;
        EXPECT_FALSE(shop->WeaponText[i]->gameObject->activeSelf()) << "an owned weapon shows no price";
    }
    // One past the last weapon, to catch a loop that runs too far. The key has a use of its own:
    // buying grenades sets it.
    EXPECT_EQ(PlayerPrefs::GetInt("isWeapon8Purchased"), 0) << "there are eight weapons";
    EXPECT_EQ(PlayerPrefs::GetInt("isWeapon_Equiped"), 0);
    EXPECT_EQ(WeaponLabels(), (std::vector<std::string>{"Equiped", "Equip", "Equip", "Equip", "Equip", "Equip", "Equip",
                                                        "Equip"}));
    EXPECT_EQ(Pressable(), (std::vector<bool>{false, true, true, true, true, true, true, true}));
    EXPECT_EQ(PlayerPrefs::GetInt("isButton_Selected"), 0);
    EXPECT_TRUE(shop->selectedMenu[0]->activeSelf());
    EXPECT_FALSE(shop->selectedMenu[1]->activeSelf());
    EXPECT_FALSE(shop->selectedMenu[2]->activeSelf());
    EXPECT_EQ(shop->buttonSelection[0]->gameObject->GetComponent<Image>()->sprite, "TabSelected");
    EXPECT_EQ(shop->buttonSelection[1]->gameObject->GetComponent<Image>()->sprite, "TabNormal");
    // The loop takes in item 0 too, though only items 1 and 2 were marked as bought.
    for (int j = 0; j < 3; ++j) EXPECT_EQ(PlayerPrefs::GetInt("isHealth" + std::to_string(j) + "Purchased"), 0) << j;
    EXPECT_EQ(shop->HealthText[0]->text, "150");
    EXPECT_EQ(shop->HealthText[1]->text, "200");
    EXPECT_EQ(shop->HealthText[2]->text, "400");
    EXPECT_EQ(shop->TotalCoins->text, "777");
    // Both flags tell which kind of card was pressed last in this test, and an opening alone must
    // leave them false.
    EXPECT_FALSE(shop->weaponclick);
    EXPECT_FALSE(shop->healthclick);
}

TEST_F(WeaponShopTest, EquippingMakesTheWeaponTheOnlyOneNotPressableUntilTheShopReopens) {
    Make();
    Open();
    // Buttons hand over the index as text, so the shop has to parse it and check its range.
    shop->PurchaseWeapons("3");
    EXPECT_EQ(PlayerPrefs::GetInt("isWeapon_Equiped"), 3);
    EXPECT_EQ(WeaponLabels(), (std::vector<std::string>{"Equip", "Equip", "Equip", "Equiped", "Equip", "Equip", "Equip",
                                                        "Equip"}));
    EXPECT_EQ(Pressable(), (std::vector<bool>{true, true, true, false, true, true, true, true}));
    EXPECT_TRUE(shop->weaponclick);
    EXPECT_FALSE(shop->healthclick);
    EXPECT_EQ(shop->WeaponIndex, 3);

    // The equipped one again, indices no weapon has, and texts that are no number change
    // nothing; the bad texts are logged.
    for (const char* s : {"3", "8", "-1", "12", "", "two", "3 ", "0x1"}) {
        // "8", "-1" and "12" are numbers outside 0 to 7; the empty text, "two", "3 " and "0x1" are
        // not plain numbers. The last one matters: a parser that stops at the first odd character
        // would read 0 and equip weapon 0.
        SCOPED_TRACE(s);
        shop->PurchaseWeapons(s);
        EXPECT_EQ(PlayerPrefs::GetInt("isWeapon_Equiped"), 3);
        EXPECT_EQ(shop->ButtonText[3]->text, "Equiped");
    }
    EXPECT_TRUE(Logged("WeaponManager: weapon index 'two' is not a number"));
    EXPECT_TRUE(Logged("WeaponManager: weapon index '' is not a number"));

    // The last valid index, so the upper bound is tried from both sides: 7 is taken, 8 was
    // refused.
    shop->PurchaseWeapons("7");
    EXPECT_EQ(PlayerPrefs::GetInt("isWeapon_Equiped"), 7);
    EXPECT_EQ(Pressable(), (std::vector<bool>{true, true, true, true, true, true, true, false}));

    panel->SetActive(false);
    // No frame follows, so the reset must be done by the time the panel is shown.
    panel->SetActive(true);
    EXPECT_EQ(PlayerPrefs::GetInt("isWeapon_Equiped"), 0);
    EXPECT_EQ(WeaponLabels()[0], "Equiped");
    EXPECT_EQ(WeaponLabels()[7], "Equip");
}

// One row of the purchase table. The coins after are a total, while grenades, kits and health are
// amounts added to what the player had at the start.
struct ItemCase {
    const char* name;
    std::vector<std::string> presses;  // item index texts, in order
    int coins;
    int coinsAfter;
    int grenades, kits, health;  // added
    const char* alert;           // right after the last press
};

TEST_F(WeaponShopTest, ItemsAreBoughtWhileTheCoinsCoverThePriceAndTheHealthItemsOnceAVisit) {
    // Prices: grenade pack 150, health kits 200, health boost 400.
    const ItemCase cases[] = {
        {"too poor", {"0"}, 120, 120, 0, 0, 0, "Not Enough Cash!"},
        {"exactly the price", {"0"}, 150, 0, 5, 0, 0, "Buy Successfully!"},
        {"grenades twice", {"0", "0"}, 300, 0, 10, 0, 0, "Buy Successfully!"},
        {"grenades, then too poor", {"0", "0"}, 299, 149, 5, 0, 0, "Not Enough Cash!"},
        {"kits once a visit", {"1", "1"}, 1000, 800, 0, 2, 0, "Buy Successfully!"},
        {"boost once a visit", {"2", "2"}, 1000, 600, 0, 0, 50, "Buy Successfully!"},
        {"boost too dear", {"2"}, 399, 399, 0, 0, 0, "Not Enough Cash!"},
        {"everything", {"0", "1", "2"}, 750, 0, 5, 2, 50, "Buy Successfully!"},
        {"not an item", {"3", "7", "8", "9", "-1", "x", "1.5"}, 1000, 1000, 0, 0, 0, ""},
    };
    // Worked through for "grenades, then too poor": 299 - 150 leaves 149, the second press is one
    // coin short, so five grenades are added and the alert is the refusal. For "kits once a visit"
    // the second press costs nothing: 1000 - 200 = 800, and the alert still speaks of the first.
    // "Everything" spends 150 + 200 + 400 = 750, down to zero.
    for (const ItemCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the coins, supplies and purchase marks of the row before, which would otherwise
        // leak into this one.
        ResetForCase();
        PlayerPrefs::SetInt("TotalCoins", c.coins);
        // Starting above zero shows that a purchase adds to the stock and does not overwrite it:
        // two grenade packs give 2 + 10 = 12.
        PlayerPrefs::SetInt("GrenadeEquip", 2);
        PlayerPrefs::SetInt("HealthEquip", 1);
        Make();
        Open();
        // No frame runs between presses, so the alert checked below is the one the last effective
        // press left.
        for (const std::string& s : c.presses) shop->PurchaseHealths(s);
        EXPECT_EQ(PlayerPrefs::GetInt("TotalCoins"), c.coinsAfter);
        EXPECT_EQ(PlayerPrefs::GetInt("GrenadeEquip"), 2 + c.grenades);
        EXPECT_EQ(PlayerPrefs::GetInt("HealthEquip"), 1 + c.kits);
        EXPECT_EQ(PlayerPrefs::GetInt("Health"), c.health);
        EXPECT_EQ(shop->buyAlert->text, c.alert);
        // Grenades leave their mark under a weapon key, as number 8 after the weapons 0 to 7, so
        // this key must follow grenade purchases and nothing else.
        EXPECT_EQ(PlayerPrefs::GetInt("isWeapon8Purchased"), c.grenades > 0 ? 1 : 0);
        // The alert goes a second later.
        Run(1.02);
        EXPECT_EQ(shop->buyAlert->text, "");
    }
}

TEST_F(WeaponShopTest, ABoughtHealthItemLosesItsPriceUntilTheShopReopens) {
    PlayerPrefs::SetInt("TotalCoins", 1000);
    Make();
    Open();
    shop->PurchaseHealths("0");
    shop->PurchaseHealths("1");
    // Grenades have no limit per visit, so their price stays up while that of the kits goes.
    EXPECT_TRUE(shop->HealthText[0]->gameObject->activeSelf()) << "grenades can be bought again";
    EXPECT_FALSE(shop->HealthText[1]->gameObject->activeSelf());
    EXPECT_EQ(shop->healthButtonText[1]->text, "Purchased");
    EXPECT_EQ(PlayerPrefs::GetInt("isHealth1Purchased"), 1);
    EXPECT_TRUE(shop->healthclick);
    EXPECT_EQ(shop->HealthIndex, 1);
    EXPECT_TRUE(Logged("Health Index:1"));

    panel->SetActive(false);
    panel->SetActive(true);
    EXPECT_TRUE(shop->HealthText[1]->gameObject->activeSelf());
    EXPECT_EQ(shop->HealthText[1]->text, "200");
    shop->PurchaseHealths("1");
    // Two kits per purchase and two visits, starting from none, make 4: the reopening lifts the
    // once-a-visit limit but keeps the kits already bought.
    EXPECT_EQ(PlayerPrefs::GetInt("HealthEquip"), 4);
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCoins"), 1000 - 150 - 200 - 200);
}

TEST_F(WeaponShopTest, AnItemWithoutAPriceIsAConfigurationMistakeAndSellsNothing) {
    PlayerPrefs::SetInt("TotalCoins", 1000);
    // Two prices for three cards: item 1 has a negative price and item 2 has no entry in the list
    // at all.
    Make({150, -5});
    // A third card whose price the author forgot, and one with a negative price.
    Button* b = MakeButton("Item 2", shop->selectedMenu[2].get(), 300, 100);
    // Added before Open(), so the opening reset also has to cope with more labels than prices.
    shop->HealthText.push_back(Label("Price", b->gameObject));
    shop->healthButtonText.push_back(Label("Label", b->gameObject, "Buy"));
    Open();
    shop->PurchaseHealths("1");
    shop->PurchaseHealths("2");
    // Charging the price of -5 would have raised the balance to 1005, and reading a third price
    // would run past the end of the list.
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCoins"), 1000);
    EXPECT_EQ(PlayerPrefs::GetInt("HealthEquip"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Health"), 0);
    EXPECT_TRUE(Logged("WeaponManager: item 1 has no price set in the inspector !"));
    EXPECT_TRUE(Logged("WeaponManager: item 2 has no price set in the inspector !"));
}

TEST_F(WeaponShopTest, TabsShowTheirPageAndBackAndNextLeaveTheShop) {
    Make();
    Open();
    // Names are matched by case: "Assaults" is unknown, so the health page chosen just before
    // stays at 2, and only "assaults" leads back to 0.
    const std::pair<const char*, int> tabs[] = {{"snipers", 1}, {"health", 2}, {"Assaults", 2}, {"assaults", 0}};
    for (const auto& [name, selected] : tabs) {
        SCOPED_TRACE(name);
        shop->Btn_Controller(name);
        EXPECT_EQ(PlayerPrefs::GetInt("isButton_Selected"), selected);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(shop->selectedMenu[k]->activeSelf(), k == selected) << k;
            EXPECT_EQ(shop->buttonSelection[k]->gameObject->GetComponent<Image>()->sprite,
                      k == selected ? "TabSelected" : "TabNormal");
        }
    }

    shop->BtnNext();
    // A second press while the first is still waiting must not upset the change of panels.
    shop->BtnNext();
    EXPECT_TRUE(shop->Loading->activeSelf());
    // The two runs bracket the delay: the shop is still up after 0.46 s and gone after 0.52 s in
    // all.
    Run(0.46);
    EXPECT_TRUE(panel->activeSelf());
    Run(0.06);
    EXPECT_FALSE(shop->Loading->activeSelf());
    EXPECT_TRUE(next->activeSelf());
    EXPECT_FALSE(panel->activeSelf());

    // The shop is shown again over the companions page, so Back has two panels to hide as well as
    // the menu to bring up.
    panel->SetActive(true);
    shop->Btn_Controller("Back");
    EXPECT_TRUE(main->activeSelf());
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(next->activeSelf());
}

TEST_F(WeaponShopTest, TheCountersFollowTheCoinsAndTheHelperStartsOnTheMenu) {
    PlayerPrefs::SetInt("TotalCoins", 40);
    // Open() is not called here; the test needs only the menu and companions panels that Make()
    // creates.
    Make();
    auto* helper = Object("Helper")->AddComponent<SliderController>();
    helper->gos_Menu = main;
    helper->gos_DogSelection = next;
    // Both panels start the wrong way round, so the checks pass only if the helper sets them
    // itself at the start.
    next->SetActive(true);
    main->SetActive(false);
    helper->totalScore = Label("Score", canvas);
    helper->gos_Video = MakeButton("Old Video", canvas);
    helper->gos_watchVideo = Rect("Watch", canvas, 0, 0);
    helper->gos_Cong = Rect("Cong", canvas, 0, 0);
    helper->gos_buyFailPanel = Rect("Fail", canvas, 0, 0);
    helper->gos_VideoNotAvaiable = Rect("NoVideo", canvas, 0, 0);
    Go();
    Frames(1);
    EXPECT_TRUE(main->activeSelf());
    EXPECT_FALSE(next->activeSelf());
    EXPECT_EQ(helper->totalScore->text, "40");
    EXPECT_FALSE(helper->gos_Video->gameObject->activeSelf());
    // One call has to close all three dialogues, whichever of them is up.
    helper->CloseDialogue();
    EXPECT_FALSE(helper->gos_watchVideo->activeSelf());
    EXPECT_FALSE(helper->gos_Cong->activeSelf());
    EXPECT_FALSE(helper->gos_buyFailPanel->activeSelf());
    helper->VideoDialogue();
    helper->Congratulaion();
    EXPECT_TRUE(helper->gos_watchVideo->activeSelf());
    EXPECT_TRUE(helper->gos_Cong->activeSelf());
    helper->VideoNotShow();
    EXPECT_FALSE(helper->gos_VideoNotAvaiable->activeSelf());

    // Changed behind the helper's back, with no call to it: the counter has to read the stored
    // coins again by the next frame.
    PlayerPrefs::SetInt("TotalCoins", 41);
    Frames(1);
    EXPECT_EQ(helper->totalScore->text, "41");
}

}  // namespace
}  // namespace menutest
