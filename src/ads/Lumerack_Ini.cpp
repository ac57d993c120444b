/*
 * Starts the analytics dependency check when the component starts and finishes the set-up in its
 * callback, where collection is switched on whatever the status is and the default instance is
 * asked for only when the dependencies are available.
 */
#include "ads/Lumerack_Ini.h"

#include "engine/platform/Log.h"
#include "engine/reflect/Register.h"
#include "engine/services/Analytics.h"

using namespace engine;
using namespace engine::services;

LS_REGISTER(Lumerack_Ini)
void Lumerack_Ini::Reflect(TypeBuilder<Lumerack_Ini>&) {}

void Lumerack_Ini::Start() {
    // The answer comes after this scene may be gone: it touches nothing of this object.
    MobileAnalytics::CheckAndFixDependenciesAsync([](DependencyStatus status) {
        MobileAnalytics::SetAnalyticsCollectionEnabled(true);
        if (status == DependencyStatus::Available) {
            // The instance is used only to log its name; nothing here keeps it.
            const MobileAnalyticsApp& app = MobileAnalytics::DefaultInstance();
            Log::Info("MobileAnalytics: using app " + app.name);
        } else {
            Log::Error(std::string("Could not resolve all mobile analytics dependencies: ") +
                       DependencyStatusName(status));
        }
    });
}
