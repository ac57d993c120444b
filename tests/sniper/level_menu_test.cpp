// The per-level layout of a mission's on-screen controls and scenery.
#include <string>

#include "SeaFixture.h"
#include "actors/DoorDestory.h"
#include "menus/LevelMenu.h"

namespace seatest {
namespace {

using namespace engine;

class LevelMenuTest : public SeaTest {
protected:
    // Every object starts shown, or every one hidden, so "unchanged" shows either way.
    LevelMenu* Make(int level, bool startShown) {
        auto* go = Object("LevelMenu", nullptr, false);
        menu = go->AddComponent<LevelMenu>();
        menu->Level = level;
        for (auto member : kOrder) menu->*member = Object("x", nullptr, startShown);
        go->SetActive(true);
        return menu;
    }
    // One letter per object in kOrder: 1 shown, 0 hidden.
    std::string Layout() const {
        std::string s;
        for (auto member : kOrder) s += (menu->*member)->activeSelf() ? '1' : '0';
        return s;
    }
    static constexpr Ref<GameObject> LevelMenu::*kOrder[] = {
        &LevelMenu::JoyStick,  &LevelMenu::CorchButton, &LevelMenu::JumpButton,     &LevelMenu::FireButton,
        &LevelMenu::firButtonright, &LevelMenu::zoomButton, &LevelMenu::Runbutton, &LevelMenu::gunSwitch,
        &LevelMenu::pickup,    &LevelMenu::AutoFireButton, &LevelMenu::lighting,    &LevelMenu::rain,
    };
    LevelMenu* menu = nullptr;
};

TEST_F(LevelMenuTest, EachLevelHasItsLayout) {
    struct Case {
        int level;
        bool doorOpen;
        const char* fromShown;   // the layout when everything started shown
        const char* fromHidden;  // ... and when everything started hidden
    };
    //                 joy crouch jump fire right zoom run gun pick auto light rain
    const Case cases[] = {
        {1, false, "000111000011", "000111000000"},
        {2, false, "000111000011", "000111000000"},
        {3, false, "010111000011", "010111000000"},
        {4, false, "110111100100", "110111100100"},
        {5, false, "000000000000", "000000000000"},
        {5, true, "111110111100", "000000000000"},
        {0, false, "111111111111", "000000000000"},
        {6, false, "111111111111", "000000000000"},
    };
    for (const Case& c : cases) {
        for (bool shown : {true, false}) {
            SCOPED_TRACE(testing::Message() << "level " << c.level << (c.doorOpen ? " door open" : "")
                                            << (shown ? " from shown" : " from hidden"));
            ResetForCase();
            DoorDestory::play = c.doorOpen;
            Make(c.level, shown);
            EXPECT_EQ(Layout(), shown ? c.fromShown : c.fromHidden);
        }
    }
}

TEST_F(LevelMenuTest, TheDoorBreachBringsUpTheFullControls) {
    Make(5, false);
    ASSERT_EQ(LevelMenu::levelMenu.get(), menu);
    LevelMenu::levelMenu->active();
    EXPECT_EQ(Layout(), "000000000000") << "nothing before the partner follows";
    DoorDestory::play = true;
    LevelMenu::levelMenu->active();
    EXPECT_EQ(Layout(), "110111111100");

    // A second menu does not take the shared reference.
    LevelMenu* first = menu;
    Make(1, false);
    EXPECT_EQ(LevelMenu::levelMenu.get(), first);
}

}  // namespace
}  // namespace seatest
