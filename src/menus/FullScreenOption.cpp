#include "menus/FullScreenOption.h"

#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/Register.h"

using namespace engine;

LS_REGISTER(FullScreenOption)
void FullScreenOption::Reflect(TypeBuilder<FullScreenOption>& t) { t.base<MonoBehaviour>(); }

void FullScreenOption::Update() {
    if (!Input::GetKeyDown(KeyCode::F5)) return;
    if (Screen::fullScreen) {
        Screen::SetResolution(1280, 720, false);
    } else {
        const Resolution display = Screen::currentResolution();
        Screen::SetResolution(display.width, display.height, true);
    }
}
