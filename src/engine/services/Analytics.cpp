/*
 * Records analytics events from two services in one journal, kept in memory and, while a file is
 * open, also written as one JSON line per event. EngineAnalytics and MobileAnalytics both end in
 * AnalyticsJournal::Record, but the mobile calls first ask whether collection is on. The journal,
 * the frame number and the collection switch share one state object behind one mutex. That mutex
 * is not recursive, so the code here never calls a locking function while holding it. The
 * dependency check touches no journal: it turns a settings text into a status and posts the answer
 * to the service loop.
 */
#include "engine/services/Analytics.h"

#include <cstdio>
#include <mutex>

#include "engine/core/Json.h"
#include "engine/platform/Log.h"
#include "engine/services/ServiceLoop.h"
#include "engine/services/ServiceSettings.h"

namespace engine::services {
namespace {

struct State {
    std::mutex mutex;  // services report on the main thread; this guards stray callers
    std::vector<AnalyticsEvent> events;
    std::FILE* file = nullptr;
    std::string path;
    std::int64_t frame = 0;
    bool mobileCollection = true;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

// Opening again first closes the previous file, and append mode keeps the lines already in the new
// one. If opening fails, the file pointer stays null and events are still recorded in memory.
bool AnalyticsJournal::Open(const std::string& path) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = std::fopen(path.c_str(), "ae");  // "e": close-on-exec, no program we start inherits it
    s.path = path;
    if (!s.file) Log::Error("Cannot open analytics journal " + path);
    return s.file != nullptr;
}

void AnalyticsJournal::Close() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    // Null marks the journal as memory-only for Record and keeps a second Close from closing the
    // same file twice.
    s.file = nullptr;
}

void AnalyticsJournal::SetFrame(std::int64_t frame) {
    std::lock_guard lock(state().mutex);
    state().frame = frame;
}

// Hands out the live vector without taking the lock. A later Record may reallocate it and Clear
// empties it, so read it on the recording thread and keep no iterators across those calls.
const std::vector<AnalyticsEvent>& AnalyticsJournal::Events() { return state().events; }

bool AnalyticsJournal::Contains(std::string_view event) {
    std::lock_guard lock(state().mutex);
    for (const AnalyticsEvent& e : state().events)
        if (e.event == event) return true;
    return false;
}

void AnalyticsJournal::Clear() {
    std::lock_guard lock(state().mutex);
    state().events.clear();
}

// Null parameter lists mean none. An integer is kept as text in memory but stays a number in the
// file: ("level", 3) is stored as "3" and written as 3.
void AnalyticsJournal::Record(std::string_view service, std::string_view event,
                              const std::vector<std::pair<std::string, int>>* intParams,
                              const std::vector<std::pair<std::string, std::string>>* textParams) {
    AnalyticsEvent entry{std::string(service), std::string(event), {}};
    json::Value params = json::Value::Object();
    if (intParams)
        for (const auto& [key, value] : *intParams) {
            entry.params.emplace_back(key, std::to_string(value));
            params.set(key, value);
        }
    if (textParams)
        for (const auto& [key, value] : *textParams) {
            entry.params.emplace_back(key, value);
            params.set(key, value);
        }

    State& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file) {
        json::Value line = json::Value::Object();
        line.set("service", entry.service);
        line.set("event", entry.event);
        line.set("params", std::move(params));
        line.set("frame", s.frame);
        // Names come from game code and remote settings; the writer replaces bad UTF-8.
        const std::string text = json::Write(line);
        // Flushing after each line hands it to the system at once, so a later crash of the program
        // does not lose it. A failed write is only logged; the event still reaches memory below.
        if (std::fprintf(s.file, "%s\n", text.c_str()) < 0 || std::fflush(s.file) != 0)
            Log::Error("Cannot write analytics journal " + s.path);
    }
    s.events.push_back(std::move(entry));
}

void EngineAnalytics::CustomEvent(std::string_view name) {
    AnalyticsJournal::Record("engine", name, nullptr, nullptr);
}

void EngineAnalytics::CustomEvent(std::string_view name, const std::vector<std::pair<std::string, int>>& entries) {
    AnalyticsJournal::Record("engine", name, &entries, nullptr);
}

void MobileAnalytics::LogEvent(std::string_view name) {
    // The check releases the mutex before Record takes it again.
    if (IsAnalyticsCollectionEnabled()) AnalyticsJournal::Record("mobile", name, nullptr, nullptr);
}

void MobileAnalytics::LogEvent(std::string_view name,
                               const std::vector<std::pair<std::string, std::string>>& params) {
    if (IsAnalyticsCollectionEnabled()) AnalyticsJournal::Record("mobile", name, nullptr, &params);
}

namespace {
struct StatusName {
    DependencyStatus status;
    const char* name;
    const char* text;
};
// Read in both directions: by status for the name, by settings text for the status.
constexpr StatusName kStatuses[] = {
    {DependencyStatus::Available, "Available", "available"},
    {DependencyStatus::UnavailableDisabled, "UnavailableDisabled", "disabled"},
    {DependencyStatus::UnavailableInvalid, "UnavailableInvalid", "invalid"},
    {DependencyStatus::UnavailableMissing, "UnavailableMissing", "missing"},
    {DependencyStatus::UnavailablePermission, "UnavailablePermission", "permission"},
    {DependencyStatus::UnavailableUpdateRequired, "UnavailableUpdateRequired", "update-required"},
    {DependencyStatus::UnavailableUpdating, "UnavailableUpdating", "updating"},
    {DependencyStatus::UnavailableOther, "UnavailableOther", "other"},
};
}  // namespace

const char* DependencyStatusName(DependencyStatus status) {
    for (const StatusName& s : kStatuses)
        if (s.status == status) return s.name;
    return "UnavailableOther";
}

DependencyStatus DependencyStatusFromText(std::string_view text) {
    for (const StatusName& s : kStatuses)
        if (text == s.text) return s.status;
    return DependencyStatus::UnavailableOther;
}

void MobileAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
    {
        std::lock_guard lock(state().mutex);
        state().mobileCollection = enabled;
    }
    Log::Info(std::string("MobileAnalytics: collection ") + (enabled ? "enabled" : "disabled"));
}

bool MobileAnalytics::IsAnalyticsCollectionEnabled() {
    std::lock_guard lock(state().mutex);
    return state().mobileCollection;
}

void MobileAnalytics::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    const ServiceConfig& c = ServiceSettings::Current();
    // The status is fixed now, so settings changed during the delay do not alter this answer.
    const DependencyStatus status = DependencyStatusFromText(c.analyticsDependencies);
    ServiceLoop::Post(c.analyticsDelay, [done = std::move(done), status] {
        if (done) done(status);
    });
}

const MobileAnalyticsApp& MobileAnalytics::DefaultInstance() {
    static const MobileAnalyticsApp app;
    return app;
}

void MobileAnalytics::Reset() {
    std::lock_guard lock(state().mutex);
    // Only the switch is restored; recorded events and the open file stay.
    state().mobileCollection = true;
}

}  // namespace engine::services
