/*
 * Clears the services through their own Reset calls, with the shared configuration last, so that a
 * service reading it during its reset cannot leave it loaded for the next start.
 */
#include "engine/services/Services.h"

#include "engine/services/AdOverlay.h"
#include "engine/services/Analytics.h"
#include "engine/services/FirstAdNetwork.h"
#include "engine/services/RemoteSettings.h"
#include "engine/services/SecondAdNetwork.h"
#include "engine/services/ServiceLoop.h"
#include "engine/services/ServiceSettings.h"

namespace engine::services {

void ResetAll() {
    AdOverlay::Reset();
    ServiceLoop::Reset();
    FirstAdNetwork::Reset();
    SecondAdNetwork::Reset();
    RemoteSettings::Reset();
    MobileAnalytics::Reset();
    ServiceSettings::Reset();
}

}  // namespace engine::services
