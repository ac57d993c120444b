/*
 * Shows a notice and closes it on a timer. Being enabled starts the timer, so Show either
 * activates the object or, if it is already active, restarts the timer itself.
 */
#include "menus/NoticePanel.h"

#include "engine/reflect/Register.h"
#include "engine/ui/Graphic.h"

using namespace engine;

LS_REGISTER(NoticePanel)
void NoticePanel::Reflect(TypeBuilder<NoticePanel>& t) {
    t.LS_FIELD(seconds)
        .LS_FIELD(message)
        .LS_METHOD(Show)
        .LS_METHOD(Close);
}

void NoticePanel::OnEnable() { Restart(); }

void NoticePanel::Restart() {
    // Without this the older timer would still run: with 3 seconds, a second Show at 2 would close
    // at 3 instead of 5.
    StopAllCoroutines();
    StartCoroutine(CloseLater());
}

void NoticePanel::Show(std::string words) {
    if (!words.empty() && message) message->text = words;
    if (gameObject->activeInHierarchy())
        Restart();  // already up: its time starts over
    else
        gameObject->SetActive(true);
}

void NoticePanel::Close() { gameObject->SetActive(false); }

Routine NoticePanel::CloseLater() {
    co_await WaitForSecondsRealtime{seconds};
    Close();
}
