/*
 * Types a short title for the level being played, using the same index and typing coroutine as
 * TypingText but a table of its own. Entry n here and entry n there belong to the same level, so
 * the two tables must keep the same order.
 */
#include "sniper/TypingText1.h"

#include <iterator>
#include <string>

#include "engine/reflect/Register.h"
#include "engine/ui/Graphic.h"
#include "sniper/TaskLine.h"

using namespace engine;

LS_REGISTER(TypingText1)
void TypingText1::Reflect(TypeBuilder<TypingText1>& t) {
    t.LS_FIELD(TimePause)
        .LS_FIELD(Complete_Text)
        .LS_FIELD(CharText)
        .LS_FIELD(tempLevel)
        .LS_FIELD(DlgBar_Text);
}

// Spaces inside the quotes are typed like letters: the title at index 16 starts with three, so the
// bar looks blank for its first three pauses.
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
    tempLevel = TaskLine::TableIndex();
    const char* task = Message(tempLevel);
    // An index outside 0 to 29 ends here, leaving CharText and the bar as they were.
    if (!task) return;
    CharText = task;
    StartCoroutine(TaskLine::Type(CharText, Complete_Text, DlgBar_Text, TimePause));
}
