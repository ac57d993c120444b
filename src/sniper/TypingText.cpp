/*
 * Looks up a task sentence for the level being played and hands it to the shared typing coroutine
 * in TaskLine. Start does all the work: it fixes the table index, fetches the sentence and starts
 * the routine, which then fills Complete_Text and the bar. The level and mode must therefore be
 * set before Start runs.
 */
#include "sniper/TypingText.h"

#include <iterator>
#include <string>

#include "core/PrefsKeys.h"
#include "engine/platform/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Register.h"
#include "engine/ui/Graphic.h"
#include "sniper/TaskLine.h"

using namespace engine;

LS_REGISTER(TypingText)
void TypingText::Reflect(TypeBuilder<TypingText>& t) {
    t.LS_FIELD(TimePause)
        .LS_FIELD(Complete_Text)
        .LS_FIELD(CharText)
        .LS_FIELD(tempLevel)
        .LS_FIELD(DlgBar_Text);
}

// Order is the only link between a level and its sentence, so inserting or removing an entry
// shifts every later level. Neighbouring string literals without a comma join into one entry, as
// the two-line sentence at index 14 does on purpose; a comma lost elsewhere would merge two tasks.
const char* TypingText::Message(int index) {
    // Forest levels 0..14, then City levels 0..14.
    static const char* const tasks[] = {
        "Kill one Stag Within Given Time",
        "Kill two BEARs Within Given Time",
        "Kill three Elephants Within Given Time",
        "Kill four boars Within Given Time",
        "Kill Three Hippopotamus Within Given Time",
        "Kill five Zehbra Within Given Time",
        "Kill two Stags and one bear Within Given Time",
        "Kill two Stags, one bear and one elephant Within Given Time",
        "Kill two zebras, one Hippopotamus, one bear and one elephant Stag Within Given Time",
        "Kill one bear, two boar, one elephant, one hippopotamus, two stags and one zebra Within Given Time",
        "The Guy carrying the Briefcase just stole some intelligent documents.Eliminate Him",
        "Take a Clean Shot Before He Get Into The Helicopter",
        "Secret Service got the information about terrorist meeting kill him Bustered",
        "Evil Enemies are taking MR.arlen's family a hostage.shootout the man holding Gun",
        "A man planned an explosive renage and is about to makes it real!.A lookout warned us that he might be using "
        "a red cellphone to trigger the bomb.Act fast.",
        "Shoot down the radical is gang leader who is on the phone with the suicide bomber",
        "Eliminate the victim taker, Be carefully!",
        "Some anarchist are on the run from police.anarchist kill the police.Go and kill anarchist",
        "anarchist attacked on airport and Capture civilian as hostage.Kill the anarchist.",
        "Stop the serial killer.Gun in his hand.Kill him before he harms anyone",
        "A double agent is selling our Country mystery kill him",
        "An it Guy is Assisting his gang in an on-going operation.Eliminate him before he succeeds",
        "A Suicide bomber is coming kill him before he cause damage.",
        "Stop the serial killer.Gun in his hand.Kill him before he harms cavillians",
        "A mole is going in a meeting to sell top secrets.Kill him before he leak our secrets",
        "Eliminate the hostage taker,Be carefully!Kill Him",
        "A Suicide bomber is coming kill him before he cause damage",
        "A terrorits activity is be planned.Kill the bkue shirt guy.He is leading the group",
        "A small gange of leader is identify. Take a Clean Shot Before He Get Into The Car",
        "An it Guy is Assisting his gang in an on-going operation.Eliminate him before he succeeds",
    };
    // The bound follows the table's size: with 30 entries, 29 is the last valid index, and -1 or
    // 30 gives null.
    return index >= 0 && index < int(std::size(tasks)) ? tasks[index] : nullptr;
}

void TypingText::Start() {
    tempLevel = TaskLine::TableIndex();
    if (PlayerPrefs::GetInt(PrefsKeys::Mode) != 1) Log::Info("level no." + std::to_string(tempLevel));
    const char* task = Message(tempLevel);
    // Without a task no routine starts, so the bar is left untouched and no time hold is released
    // from here.
    if (!task) return;
    CharText = task;
    // The routine works on its own copy of CharText but writes straight into Complete_Text. The
    // first task has 31 letters, so it waits 32 times; with the default TimePause those pauses add
    // up to 0.0032 s.
    StartCoroutine(TaskLine::Type(CharText, Complete_Text, DlgBar_Text, TimePause));
}
