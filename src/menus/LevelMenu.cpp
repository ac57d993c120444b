/*
 * Applies fixed tables of objects and active states. OnEnable picks a table by Level, and active
 * applies a wider one, but only once DoorDestory::play is true. An object that a table does not
 * name keeps the state it had, so the result depends on what ran before: enabling again lays the
 * level's table over whatever active had set.
 */
#include "menus/LevelMenu.h"

#include <initializer_list>
#include <utility>

#include "actors/DoorDestory.h"
#include "engine/reflect/Register.h"

using namespace engine;

LS_REGISTER(LevelMenu)
void LevelMenu::Reflect(TypeBuilder<LevelMenu>& t) {
    t.LS_FIELD(Level)
        .LS_FIELD(JoyStick)
        .LS_FIELD(JumpButton)
        .LS_FIELD(CorchButton)
        .LS_FIELD(zoomButton)
        .LS_FIELD(FireButton)
        .LS_FIELD(Runbutton)
        .LS_FIELD(gunSwitch)
        .LS_FIELD(firButtonright)
        .LS_FIELD(AutoFireButton)
        .LS_FIELD(pickup)
        .LS_FIELD(lighting)
        .LS_FIELD(rain)
        .LS_METHOD(active);
}

namespace {

// The pairs hold pointers to the fields, so the references are not copied; unset ones are skipped.
void Set(std::initializer_list<std::pair<const Ref<GameObject>*, bool>> objects) {
    for (const auto& [object, on] : objects)
        if (*object) (*object)->SetActive(on);
}

}  // namespace

void LevelMenu::Awake() {
    if (!levelMenu) levelMenu = this;
}

void LevelMenu::OnEnable() {
    switch (Level) {
    case 1:
    case 2:
        Set({{&JoyStick, false}, {&CorchButton, false}, {&JumpButton, false}, {&FireButton, true},
             {&firButtonright, true}, {&zoomButton, true}, {&Runbutton, false}, {&gunSwitch, false},
             {&pickup, false}, {&AutoFireButton, false}});
        break;
    case 3:
        // Differs from levels 1 and 2 only in CorchButton, which is on.
        Set({{&JoyStick, false}, {&CorchButton, true}, {&JumpButton, false}, {&FireButton, true},
             {&firButtonright, true}, {&zoomButton, true}, {&Runbutton, false}, {&gunSwitch, false},
             {&pickup, false}, {&AutoFireButton, false}});
        break;
    case 4:
        Set({{&JoyStick, true}, {&CorchButton, true}, {&JumpButton, false}, {&FireButton, true},
             {&firButtonright, true}, {&zoomButton, true}, {&Runbutton, true}, {&gunSwitch, false},
             {&pickup, false}, {&AutoFireButton, true}, {&lighting, false}, {&rain, false}});
        break;
    case 5:
        // These three go off whether or not the door is breached. If it already is, the other
        // controls keep their state until active is called.
        Set({{&lighting, false}, {&rain, false}, {&zoomButton, false}});
        // Until the door is breached the player only watches.
        if (!DoorDestory::play)
            Set({{&JoyStick, false}, {&CorchButton, false}, {&JumpButton, false}, {&FireButton, false},
                 {&firButtonright, false}, {&Runbutton, false}, {&gunSwitch, false}, {&pickup, false},
                 {&AutoFireButton, false}});
        break;
    default:
        break;
    }
}

void LevelMenu::active() {
    if (!DoorDestory::play) return;
    // JumpButton is the one control left off; lighting and rain are not touched.
    Set({{&JoyStick, true}, {&CorchButton, true}, {&JumpButton, false}, {&FireButton, true}, {&firButtonright, true},
         {&zoomButton, true}, {&Runbutton, true}, {&gunSwitch, true}, {&pickup, true}, {&AutoFireButton, true}});
}
