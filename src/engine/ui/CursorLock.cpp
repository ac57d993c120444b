/*
 * Decides the cursor's state afresh in each Update: a shown panel frees it, otherwise freed_
 * decides, which Escape toggles and a left click clears.
 */
#include "engine/ui/CursorLock.h"

#include "engine/input/Input.h"
#include "engine/input/TouchControls.h"
#include "engine/reflect/Register.h"

namespace engine {

LS_REGISTER(CursorLock)
void CursorLock::Reflect(TypeBuilder<CursorLock>& t) { t.LS_FIELD(panels); }

bool CursorLock::locked() const { return Cursor::lockState == CursorLockMode::Locked; }

void CursorLock::Set(bool on) {
    Cursor::lockState = on ? CursorLockMode::Locked : CursorLockMode::None;
    Cursor::visible = !on;
}

void CursorLock::Update() {
    bool panelShown = false;
    for (const Ref<GameObject>& panel : panels)
        if (panel && panel->activeInHierarchy()) panelShown = true;
    // Returns before the keys are read, so an Escape or click while a panel shows leaves freed_ as
    // it was.
    if (panelShown) {
        Set(false);
        return;
    }
    if (Input::GetKeyDown(KeyCode::Escape)) freed_ = !freed_;
    else if (freed_ && Input::GetMouseButtonDown(0)) freed_ = false;
    Set(!freed_);
}

void CursorLock::OnDisable() { Set(false); }

}  // namespace engine
