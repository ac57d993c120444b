#include "menus/FullScreenOption.h"

#include "core/GameSettings.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/Register.h"

using namespace engine;

LS_REGISTER(FullScreenOption)
void FullScreenOption::Reflect(TypeBuilder<FullScreenOption>&) {}

void FullScreenOption::Update() {
    if (!Input::GetKeyDown(KeyCode::F5)) return;
    // Through the settings, so the panel's switch and the next start agree with F5.
    GameSettings::Set(GameSettings::Id::FullScreen, Screen::fullScreen ? 0.0f : 1.0f);
}
