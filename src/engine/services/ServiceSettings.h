#pragma once
// How the service stand-ins behave in this run: what each ad unit and placement answers and
// how fast, what the remote settings fetch returns, what the analytics start-up check reports.
//
// Read from assets/services/services.json (the shipped defaults: a fresh install without
// network) and then from "services.json" in the data directory, whose fields override the
// defaults one by one. A field that is wrong is logged as "file:line: field: problem" and the
// value before it stays; a file that does not parse is logged and skipped as a whole.
//
// {
//   "adCard": { "closeAfter": 3 },                 // unscaled seconds until Close works
//   "firstNetwork": {
//     "initDelay": 0.2,
//     "units": {                                   // by ad unit id; "*" is every other unit
//       "*": { "delay": 1, "fill": "fails" },      // fill: loads | fails | never
//       "unit-main-interstitial": { "delay": 0.5, "fill": "loads" }
//     }
//   },
//   "secondNetwork": {
//     "initDelay": 0.2, "init": "completes",       // init: completes | fails
//     "placements": {                              // by placement name; "*" as above
//       "*": { "delay": 1, "fill": "loads", "show": "completes" }  // show: completes | fails | skipped
//     }
//   },
//   "remoteSettings": {
//     "delay": 0.5,
//     "origin": "offline",      // offline (fetch fails: cached if a cache exists, else default)
//                               // | remote | cached | default
//     "values": { "AdsOnSetting": true },          // what a remote fetch delivers
//     "url": "https://...",     // fetch the values from here instead (a JSON object)
//     "timeout": 10
//   },
//   "mobileAnalytics": { "delay": 0.1, "dependencies": "available" }  // or any other status text
// }
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Json.h"

namespace engine::services {

enum class Fill { Loads, Fails, Never };
enum class ShowOutcome { Completes, Fails, Skipped };
enum class RemoteMode { Offline, Remote, Cached, Default };

struct UnitRule {
    double delay = 1.0;
    Fill fill = Fill::Fails;
};

struct PlacementRule {
    double delay = 1.0;
    Fill fill = Fill::Fails;
    ShowOutcome show = ShowOutcome::Completes;
};

struct ServiceConfig {
    double cardCloseAfter = 3.0;

    double firstInitDelay = 0.2;
    UnitRule anyUnit;
    std::map<std::string, UnitRule, std::less<>> units;

    double secondInitDelay = 0.2;
    bool secondInitFails = false;
    PlacementRule anyPlacement;
    std::map<std::string, PlacementRule, std::less<>> placements;

    double remoteDelay = 0.5;
    RemoteMode remoteMode = RemoteMode::Offline;
    json::Value remoteValues = json::Value::Object();
    std::string remoteUrl;
    double remoteTimeout = 10.0;

    double analyticsDelay = 0.1;
    std::string analyticsDependencies = "available";

    const UnitRule& Unit(std::string_view id) const;
    const PlacementRule& Placement(std::string_view name) const;
};

class ServiceSettings {
public:
    // The settings of this run; the first call reads the two files.
    static const ServiceConfig& Current();
    // Reads the defaults file and then the override file (either may be missing).
    static void Load(const std::string& defaultsPath, const std::string& overridePath);
    // Applies one document's text over the current settings (tests, and Load). `name` is how
    // the file is named in messages. False when anything in it was wrong.
    static bool Apply(std::string_view text, const std::string& name);
    // Back to the built-in settings, not yet read from files.
    static void Reset();
    // Built-in settings, marked as read (tests start from here and Apply their own).
    static void UseBuiltIn();
};

}  // namespace engine::services
