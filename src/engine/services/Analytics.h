#pragma once
// Stand-ins for the two analytics services the game reports to. Nothing leaves the machine:
// every event goes to one journal, a JSON-lines file in the data directory, and to memory so
// the driver and the tests can ask what was sent.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::services {

struct AnalyticsEvent {
    std::string service;  // "engine" or "mobile"
    std::string event;
    std::vector<std::pair<std::string, std::string>> params;  // values as text
};

class AnalyticsJournal {
public:
    // Appends to the file at path from now on (the app opens DataPath("analytics.jsonl")).
    static bool Open(const std::string& path);
    static void Close();
    // The frame number stamped on every journal line.
    static void SetFrame(std::int64_t frame);

    static const std::vector<AnalyticsEvent>& Events();
    static bool Contains(std::string_view event);
    static void Clear();  // memory only; the file keeps its lines

    // Used by the services below.
    static void Record(std::string_view service, std::string_view event,
                       const std::vector<std::pair<std::string, int>>* intParams,
                       const std::vector<std::pair<std::string, std::string>>* textParams);
};

// The engine's own analytics: events with whole-number values.
class EngineAnalytics {
public:
    static void CustomEvent(std::string_view name);
    static void CustomEvent(std::string_view name, const std::vector<std::pair<std::string, int>>& entries);
};

// What the mobile service's start-up check of its dependencies reports.
enum class DependencyStatus {
    Available, UnavailableDisabled, UnavailableInvalid, UnavailableMissing, UnavailablePermission,
    UnavailableUpdateRequired, UnavailableUpdating, UnavailableOther,
};
const char* DependencyStatusName(DependencyStatus status);
// "available", "disabled", "invalid", "missing", "permission", "update-required", "updating";
// any other text is UnavailableOther.
DependencyStatus DependencyStatusFromText(std::string_view text);

// The service's application object, handed out once the dependencies are there.
struct MobileAnalyticsApp {
    std::string name = "[DEFAULT]";
};

// The mobile analytics service: events with text parameters. Collection is on unless the game
// switches it off; events sent while it is off are dropped, the way the real service drops them.
class MobileAnalytics {
public:
    static void LogEvent(std::string_view name);
    static void LogEvent(std::string_view name, const std::vector<std::pair<std::string, std::string>>& params);

    static void SetAnalyticsCollectionEnabled(bool enabled);
    static bool IsAnalyticsCollectionEnabled();
    // Answers on the main thread in a later frame with the status the service settings give.
    static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
    static const MobileAnalyticsApp& DefaultInstance();
    static void Reset();  // collection back on
};

}  // namespace engine::services
