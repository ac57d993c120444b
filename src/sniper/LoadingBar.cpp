/*
 * Shows the manager's background load as a bar and a percentage, polled each Update and reset to
 * zero on enabling.
 */
#include "sniper/LoadingBar.h"

#include <cmath>
#include <string>

#include "engine/reflect/Register.h"
#include "engine/ui/Graphic.h"
#include "menus/MenuScreens.h"
#include "sniper/CutSceneManager.h"

using namespace engine;

LS_REGISTER(LoadingBar)
void LoadingBar::Reflect(TypeBuilder<LoadingBar>& t) {
    t.LS_FIELD(manager)
        .LS_FIELD(fill)
        .LS_FIELD(percent);
}

void LoadingBar::OnEnable() { Show(0.0f); }

void LoadingBar::Update() {
    // Without a running load the last shown value stays.
    if (manager && manager->async) Show(MenuScreens::ShownProgress(manager->async->progress));
}

void LoadingBar::Show(float amount) {
    if (fill) fill->SetFillAmount(amount);
    // Rounds to the nearest percent: 0.456 shows 46%, where a plain cast would give 45%.
    if (percent) percent->text = "Loading... " + std::to_string(int(std::lround(amount * 100.0f))) + "%";
}
