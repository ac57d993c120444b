#pragma once
// The bindings as the settings show them: a page of rows, each one binding of a key, mouse
// button or controller button (Bindings.h) with what it drives and what drives it. Pressing a
// row waits for the next key or mouse button (a key row) or controller button (a pad row)
// and binds it there, written to the player's bindings file at once (the row that had that
// key takes the one given up); Escape cancels.
// Mouse movement, the wheel, sticks and triggers are shown nowhere: they are not rebound.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/input/KeyCode.h"

namespace engine {

class Text;

class BindingsList : public Behaviour {
    LS_OBJECT(BindingsList, Behaviour)
public:
    // The row objects, top to bottom; each has children "Action" and "Source" with a Text.
    std::vector<Ref<GameObject>> rows;
    Ref<Text> pageText;  // "2 / 7"
    Ref<Text> prompt;    // what the list waits for, or why a binding failed

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void Update() override;

    // Row `row` (counted from 1 on the page shown) waits for its new key or button.
    void Press(int row);
    void NextPage();
    void PreviousPage();
    void ResetBindings();

    // The table's indexes of the bindings listed, in order.
    static std::vector<std::size_t> Listed();
    // "Reload", "Joystick Move X -": what a binding drives, as its row says it.
    static std::string ActionName(std::size_t index);
    int page() const { return page_; }
    bool waiting() const { return waiting_.has_value(); }

private:
    void Show();
    int Pages() const;
    void Finish(const std::string& message);

    int page_ = 0;
    std::optional<std::size_t> waiting_;  // the table index whose source is awaited
    std::vector<bool> padHeld_;           // controller buttons down when the wait began
    KeyCode justBound_ = KeyCode::None;   // the key just bound, until it is let go
};

}  // namespace engine
