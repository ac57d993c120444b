/*
 * Shows the rebindable entries of the bindings table page by page and lets the player give one a
 * new source. Press starts a wait on a table index and captures the keyboard; Update polls each
 * frame until a key or pad button arrives, hands it to Bindings::Rebind and reports through
 * Finish. `waiting_` also records that this list holds the key capture, so whatever clears it
 * during a wait must end the capture too.
 */
#include "engine/ui/BindingsList.h"

#include <algorithm>

#include "engine/input/Bindings.h"
#include "engine/input/Gamepad.h"
#include "engine/input/Input.h"
#include "engine/reflect/Register.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

bool Listable(const Binding& b) { return b.from == Binding::From::Key || b.from == Binding::From::PadButton; }

// A missing row, child or Text is passed over, so a row may leave out either label.
void SetText(GameObject* row, const char* child, const std::string& value) {
    if (!row) return;
    Transform* t = row->transform()->Find(child);
    if (Text* text = t ? t->gameObject->GetComponent<Text>() : nullptr) text->text = value;
}

// Which controller buttons are down on any pad, by button.
std::vector<bool> PadButtonsHeld() {
    // Pads are merged: a button held on one pad hides a press of the same button on another.
    std::vector<bool> held(kGamepadButtonCount, false);
    for (int pad : Gamepads::connected())
        for (int b = 0; b < kGamepadButtonCount; ++b)
            if (Gamepads::GetButton(pad, GamepadButton(b))) held[b] = true;
    return held;
}

}  // namespace

LS_REGISTER(BindingsList)
void BindingsList::Reflect(TypeBuilder<BindingsList>& t) {
    t.LS_FIELD(rows)
        .LS_FIELD(pageText)
        .LS_FIELD(prompt)
        .LS_METHOD(Press)
        .LS_METHOD(NextPage)
        .LS_METHOD(PreviousPage)
        .LS_METHOD(ResetBindings);
}

std::vector<std::size_t> BindingsList::Listed() {
    std::vector<std::size_t> out;
    const std::vector<Binding>& all = Bindings::table().bindings;
    for (std::size_t i = 0; i < all.size(); ++i)
        if (Listable(all[i])) out.push_back(i);
    return out;
}

std::string BindingsList::ActionName(std::size_t index) {
    const std::vector<Binding>& all = Bindings::table().bindings;
    if (index >= all.size()) return {};
    const Binding& b = all[index];
    if (!b.button.empty()) return b.button;
    // An axis binding drives one direction, told by the sign of its value; zero reads as "+".
    return b.axis + (b.value < 0.0f ? " -" : " +");
}

void BindingsList::OnEnable() {
    // Cleared before Finish, which would otherwise end a key capture that OnDisable has already
    // given back.
    waiting_.reset();
    Finish("");
}

// Rows given after the list woke (built in code) show from the first frame.
void BindingsList::Start() { Show(); }

void BindingsList::OnDisable() {
    // Without this, keys would stay captured by a list that no longer updates.
    if (waiting_) Input::EndKeyCapture();
    waiting_.reset();
}

int BindingsList::Pages() const {
    // Rounds up: 45 bindings on 7 rows give (45 + 6) / 7 = 7 pages. With no rows, 1 stands in to
    // avoid dividing by zero, and an empty list still counts as one page.
    const std::size_t per = std::max<std::size_t>(1, rows.size());
    return std::max(1, int((Listed().size() + per - 1) / per));
}

void BindingsList::Show() {
    // The table or the rows may have shrunk since the page was chosen.
    page_ = std::clamp(page_, 0, Pages() - 1);
    const std::vector<std::size_t> listed = Listed();
    const std::vector<Binding>& all = Bindings::table().bindings;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        GameObject* row = rows[r].get();
        if (!row) continue;
        // Pages count from 0 here: on page 1 with 7 rows, row index 2 shows listed entry 9.
        const std::size_t at = std::size_t(page_) * rows.size() + r;
        row->SetActive(at < listed.size());
        if (at >= listed.size()) continue;
        const std::size_t index = listed[at];
        SetText(row, "Action", ActionName(index));
        SetText(row, "Source", waiting_ == index ? "..." : Bindings::SourceName(all[index]));
    }
    if (Text* t = pageText.get()) t->text = std::to_string(page_ + 1) + " / " + std::to_string(Pages());
}

void BindingsList::Finish(const std::string& message) {
    if (waiting_) Input::EndKeyCapture();
    waiting_.reset();
    if (Text* t = prompt.get()) t->text = message;
    Show();
}

void BindingsList::Press(int row) {
    // The click that let go of the button just bound is no new press.
    if (justBound_ != KeyCode::None && Input::KeyCaptured(justBound_)) return;
    const std::vector<std::size_t> listed = Listed();
    // For row 0 this wraps to a meaningless number; the next check rejects it before anything is
    // indexed.
    const std::size_t at = std::size_t(page_) * rows.size() + std::size_t(row - 1);
    if (row < 1 || std::size_t(row) > rows.size() || at >= listed.size()) return;
    // What is pressed now is the list's alone: Escape is no "back", P no pause.
    if (!waiting_) Input::BeginKeyCapture();
    // Pressing another row during a wait just moves the wait, and the capture begun earlier goes
    // on.
    waiting_ = listed[at];
    padHeld_ = PadButtonsHeld();
    const bool pad = Bindings::table().bindings[*waiting_].from == Binding::From::PadButton;
    if (Text* t = prompt.get())
        t->text = std::string(pad ? "PRESS A CONTROLLER BUTTON FOR " : "PRESS A KEY FOR ") + ActionName(*waiting_) +
                  " - ESCAPE CANCELS";
    Show();
}

void BindingsList::Update() {
    if (justBound_ != KeyCode::None && !Input::KeyCaptured(justBound_)) justBound_ = KeyCode::None;
    if (!waiting_) return;
    // Read for pad rows as well, so that Escape cancels those too.
    const KeyCode pressedKey = Input::CapturedKeyDown();
    if (pressedKey == KeyCode::Escape) {
        Finish("");
        return;
    }
    const std::size_t index = *waiting_;
    const std::vector<Binding>& all = Bindings::table().bindings;
    // The table may have changed during the wait, leaving the index past its end.
    if (index >= all.size()) {
        Finish("");
        return;
    }
    Binding source;
    if (all[index].from == Binding::From::PadButton) {
        const std::vector<bool> held = PadButtonsHeld();
        int pressed = -1;
        // Takes the lowest button that is down now and was not in the last look. One already held
        // at Press counts only after it was let go: `padHeld_` is refreshed each frame, so its
        // next press is new.
        for (int b = 0; b < kGamepadButtonCount && pressed < 0; ++b)
            if (held[b] && !padHeld_[b]) pressed = b;
        padHeld_ = held;
        if (pressed < 0) return;
        source.from = Binding::From::PadButton;
        source.padButton = GamepadButton(pressed);
    } else {
        if (pressedKey == KeyCode::None) return;
        source.from = Binding::From::Key;
        source.key = pressedKey;
        // Kept even if Rebind refuses the key, since the same click could otherwise press a row
        // again.
        justBound_ = pressedKey;
    }
    std::string error;
    std::size_t swapped = 0;
    if (!Bindings::Rebind(index, source, error, &swapped)) {
        Finish("NOT BOUND: " + error);
        return;
    }
    const std::vector<Binding>& now = Bindings::table().bindings;
    std::string message = ActionName(index) + " IS NOW " + Bindings::SourceName(now[index]);
    // An index past the table means that no other binding gave up its source.
    if (swapped < now.size()) message += ", " + ActionName(swapped) + " " + Bindings::SourceName(now[swapped]);
    Finish(message);
}

void BindingsList::NextPage() {
    if (waiting_) return;
    page_ = (page_ + 1) % Pages();
    Show();
}

void BindingsList::PreviousPage() {
    if (waiting_) return;
    // Pages() is added first because -1 % 7 is -1 in C++; from page 0 of 7 this gives 6.
    page_ = (page_ + Pages() - 1) % Pages();
    Show();
}

void BindingsList::ResetBindings() {
    Bindings::ResetToShipped();
    // Going through Finish also cancels a wait in progress.
    Finish("THE SHIPPED BINDINGS ARE BACK");
}

}  // namespace engine
