#include "sniper/TypingText1.h"

#include <iterator>
#include <string>

#include "core/PrefsKeys.h"
#include "core/TimeHold.h"
#include "engine/platform/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Register.h"
#include "engine/ui/Graphic.h"
#include "sniper/GlobalScripts.h"

using namespace engine;

LS_REGISTER(TypingText1)
void TypingText1::Reflect(TypeBuilder<TypingText1>& t) {
    t.base<MonoBehaviour>()
        .field<&TypingText1::TimePause>("TimePause")
        .field<&TypingText1::Complete_Text>("Complete_Text")
        .field<&TypingText1::CharText>("CharText")
        .field<&TypingText1::tempLevel>("tempLevel")
        .field<&TypingText1::DlgBar_Text>("DlgBar_Text");
}

const char* TypingText1::Message(int index) {
    // Forest levels 0..14, then City levels 0..14.
    static const char* const tasks[] = {
        "KILL THE SUICIDE BOMBER ",
        "DRUG DEALER MEETING.",
        "KILL THE ROBBERS",
        "THE MEETING",
        "A TERRORIST CAPTURE A CIVILLIANS",
        "KILL THE GUY HOLDING GUN",
        "KILL THE GUY WITH BRIEFCASE",
        "ELIMINATE THE SNIPER.",
        "KIll THE SUICIDE BOMBER",
        "IT ASISTANCE.",
        "BRIEFCASE SECRET.",
        "AGENT IS GO TO MEETING.",
        "SECRET AGENT AND  TERRORIST  MEETING",
        "TOO SOPHISTICATED.",
        "kill THE BOMBAR WITH A CELL PHONE",
        "The Radical gang leader is ON THE PHONE",
        "   victim IN DIFFICULT SITUATION  ",
        "  STOP IN vestige ",
        "A anarchist CAPTURE A CIVILLIANS.",
        "KILLER CHASING",
        "mystery AGENT IS WAITING",
        "HACKER ASISTANCE.",
        "BOMBER IS COMING Toward school",
        "KILLER RUNNING WITH GUN",
        "ALERT! SECRET AGNENT IS MEETING HOSTAHGE",
        "HOSTAGE IN DIFFICULT SITUATION",
        "BOMBER IS COMING Toward school",
        "   SECRET MEETING  ",
        "Clean Shot Him",
        "HACKER ASISTANCE",
    };
    return index >= 0 && index < int(std::size(tasks)) ? tasks[index] : nullptr;
}

void TypingText1::Start() {
    const bool forest = PlayerPrefs::GetInt(PrefsKeys::Mode) == 1;
    tempLevel = forest ? GlobalScripts::CurrLevelIndex : GlobalScripts::CurrLevelIndex + 15;
    if (!Message(tempLevel)) return;
    StartCoroutine(TypeTask());
}

Routine TypingText1::TypeTask() {
    // The mission starts here: whatever held the scene still lets go.
    TimeHold::Clear();
    CharText = Message(tempLevel);
    Complete_Text.clear();
    if (DlgBar_Text) {
        DlgBar_Text->text.clear();
        DlgBar_Text->SetEnabled(true);
    }
    for (std::size_t i = 0; i <= CharText.size(); ++i) {
        if (i < CharText.size()) {
            Complete_Text += CharText[i];
            if (DlgBar_Text) DlgBar_Text->text = Complete_Text;
        }
        co_await WaitForSeconds{TimePause};
    }
}
