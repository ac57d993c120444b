/*
 * Registers Sight, Gadget and Tag with reflection and lists the fields it can reach, while
 * Gadget's Update counts frames towards its two timed actions; armAt, quitAt and updates stay off
 * the list.
 */
#include "TestComponents.h"

#include "engine/loop/Time.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Register.h"
#include "engine/services/Analytics.h"

using namespace engine;

LS_REGISTER(Sight)
void Sight::Reflect(TypeBuilder<Sight>& t) { t.LS_FIELD(zoom).LS_FIELD(marks); }

LS_REGISTER(Gadget)
void Gadget::Reflect(TypeBuilder<Gadget>& t) {
    // Names follow the enum's values: Single is 0, Burst is 1.
    TypeRegistry::AddEnum(typeid(FireMode), {"Single", "Burst"});
    t.LS_FIELD(ammo)
        .LS_FIELD(speed)
        .LS_FIELD(label)
        .LS_FIELD(armed)
        .LS_FIELD(offset)
        .LS_FIELD(tint)
        .LS_FIELD(turn)
        .LS_FIELD(mode)
        .LS_FIELD(sight)
        .LS_FIELD(buddy);
}

void Gadget::Update() {
    ++updates;
    // Equality makes this happen once. The count starts at 0 and rises before the test, so the
    // default of -1 does not match.
    if (updates == armAt) {
        armed = true;
        Log::Info("Gadget " + gameObject->name + " armed");
        services::EngineAnalytics::CustomEvent("GadgetArmed");
        PlayerPrefs::SetInt("Armed", 1);
        Time::timeScale = 0.5f;
    }
    if (updates == quitAt) Platform::Quit();
}

LS_REGISTER(Tag)
void Tag::Reflect(TypeBuilder<Tag>& t) { t.LS_FIELD(value); }
