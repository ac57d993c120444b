#include "TestComponents.h"

#include "engine/loop/Time.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Register.h"
#include "engine/services/Analytics.h"

using namespace engine;

LS_REGISTER(Sight)
void Sight::Reflect(TypeBuilder<Sight>& t) { t.field<&Sight::zoom>("zoom").field<&Sight::marks>("marks"); }

LS_REGISTER(Gadget)
void Gadget::Reflect(TypeBuilder<Gadget>& t) {
    TypeRegistry::AddEnum(typeid(FireMode), {"Single", "Burst"});
    t.base<MonoBehaviour>()
        .field<&Gadget::ammo>("ammo")
        .field<&Gadget::speed>("speed")
        .field<&Gadget::label>("label")
        .field<&Gadget::armed>("armed")
        .field<&Gadget::offset>("offset")
        .field<&Gadget::tint>("tint")
        .field<&Gadget::turn>("turn")
        .field<&Gadget::mode>("mode")
        .field<&Gadget::sight>("sight")
        .field<&Gadget::buddy>("buddy");
}

void Gadget::Update() {
    ++updates;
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
void Tag::Reflect(TypeBuilder<Tag>& t) { t.base<Component>().field<&Tag::value>("value"); }
