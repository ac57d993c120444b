#pragma once
// A short word to the player that goes away by itself after `seconds` of real time (menus and
// result screens may stand still in game time) or at once when its button is tapped. Showing
// it again while it is up starts its time over.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/loop/Coroutine.h"

namespace engine {
class Text;
}

class NoticePanel : public engine::MonoBehaviour {
    LS_OBJECT(NoticePanel, engine::MonoBehaviour)
public:
    float seconds = 3.0f;
    // Where Show puts its words; the scene's own text stays when Show is given none.
    engine::Ref<engine::Text> message;

    void OnEnable() override;

    // Up with these words (or the scene's, when empty); also bound to buttons.
    void Show(std::string words = "");
    // Bound to the notice's own button.
    void Close();

private:
    void Restart();
    engine::Routine CloseLater();
};
