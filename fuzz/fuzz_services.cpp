// Any bytes as the service settings file: a mistake keeps the value before it, so whatever
// the text, the settings stay within what the stand-ins can run with, and an address with a
// user name or password never becomes the remote settings address.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/services/HttpsFetch.h"
#include "engine/services/ServiceSettings.h"

using namespace engine::services;
using fuzzsupport::Fail;

namespace {

void Seconds(double s, const char* what) {
    if (!(s >= 0 && s <= 3600)) Fail(std::string(what) + " out of range: " + std::to_string(s));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (fuzzsupport::ScratchDir(), true);
    (void)quiet;
    ServiceSettings::UseBuiltIn();
    ServiceSettings::Apply(fuzzsupport::Text(data, size), "services.json");
    const ServiceConfig& c = ServiceSettings::Current();
    Seconds(c.cardCloseAfter, "adCard.closeAfter");
    Seconds(c.firstInitDelay, "firstNetwork.initDelay");
    Seconds(c.secondInitDelay, "secondNetwork.initDelay");
    Seconds(c.remoteDelay, "remoteSettings.delay");
    Seconds(c.remoteTimeout, "remoteSettings.timeout");
    Seconds(c.analyticsDelay, "mobileAnalytics.delay");
    Seconds(c.anyUnit.delay, "a unit's delay");
    Seconds(c.anyPlacement.delay, "a placement's delay");
    for (const auto& [id, rule] : c.units) Seconds(rule.delay, "a unit's delay");
    for (const auto& [name, rule] : c.placements) Seconds(rule.delay, "a placement's delay");
    if (!c.remoteValues.isObject()) Fail("remote values that are not an object");
    if (HasCredentials(c.remoteUrl)) Fail("an address with a user name or password was taken");
    fuzzsupport::ForgetLog();
    return 0;
}
