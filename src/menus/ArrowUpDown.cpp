#include "menus/ArrowUpDown.h"

#include "engine/reflect/Register.h"
#include "engine/ui/Slider.h"

using namespace engine;

LS_REGISTER(ArrowUpDown)
void ArrowUpDown::Reflect(TypeBuilder<ArrowUpDown>& t) {
    t.LS_FIELD(scrollBar)
        .LS_FIELD(upArrow)
        .LS_FIELD(downArrow);
}

void ArrowUpDown::Show(bool up, bool down) {
    if (upArrow) upArrow->SetActive(up);
    if (downArrow) downArrow->SetActive(down);
}

void ArrowUpDown::Start() {
    if (!scrollBar) return;
    const float v = scrollBar->value();
    // At the end only the way back is offered; anywhere else the way on.
    if (v == 1.0f)
        Show(false, true);
    else if (v >= 0.0f && v < 1.0f)
        Show(true, false);
}

void ArrowUpDown::Update() {
    if (!scrollBar) return;
    const float v = scrollBar->value();
    const double d = v;  // the upper bands compare in double precision, as the layout was tuned
    if (d >= 0.8)
        Show(false, true);
    else if (d > 0.3 && d < 0.7)
        Show(true, true);
    else if (v < 0.25f)
        Show(true, false);
}
