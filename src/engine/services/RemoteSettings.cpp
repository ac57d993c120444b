/*
 * Keeps one process-wide set of named values that the typed getters read, and replaces it when a
 * fetch ends. FetchConfigs either starts a worker thread for an https address or posts a simulated
 * answer. Both routes finish on the main thread in Complete, which stores values and origin and
 * then calls the listeners. A remote answer is written to the cache file on its way there, and a
 * failed fetch falls back to that file. The worker leaves the shared state alone: it posts its
 * result with the serial it started under, and Reset raises the serial so that late results are
 * ignored.
 */
#include "engine/services/RemoteSettings.h"

#include <atomic>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <thread>

#include "engine/core/Json.h"
#include "engine/platform/Files.h"
#include "engine/platform/InputFile.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/services/HttpsFetch.h"
#include "engine/services/ServiceLoop.h"
#include "engine/services/ServiceSettings.h"

namespace engine::services {
namespace {

constexpr std::size_t kMaxAnswerBytes = 256 * 1024;

struct State {
    std::map<std::uint64_t, RemoteSettings::Listener> listeners;
    std::uint64_t nextToken = 1;
    json::Value values = json::Value::Object();
    ConfigOrigin origin = ConfigOrigin::Default;
    bool fetching = false;
    std::uint64_t serial = 0;  // answers of a fetch from before a Reset are dropped
    std::thread worker;
    std::shared_ptr<std::atomic<bool>> cancel;

    // The flag is set before the join, so the join waits for the transfer to notice it rather than
    // for the whole timeout. Calling this again is harmless, since a thread that is already joined
    // is not joinable.
    void StopWorker() {
        if (cancel) cancel->store(true);
        if (worker.joinable()) worker.join();
        cancel.reset();
    }
    // Destroying a std::thread that is still joinable would terminate the program.
    ~State() { StopWorker(); }
};

State& state() {
    // The loop's state must outlive this one: the worker posts into it until it is joined.
    ServiceLoop::PendingCount();
    // Function-local statics are destroyed in reverse order of construction. The call above is
    // made just to construct the loop's state first, so that it is destroyed after this one.
    static State s;
    return s;
}

// Gives nothing for a missing, unreadable or damaged cache. A damaged file is also moved aside,
// while an unreadable one stays where it is.
std::optional<json::Value> ReadCache() {
    const std::string path = RemoteSettings::CachePath();
    if (!Files::Exists(path)) return std::nullopt;
    std::string text, why;
    if (!InputFile::Read(path, InputFile::kSettingsBytes, text, why)) {
        Log::Warning("RemoteSettings: cannot read the cache " + path + " (" + why + "); not using it");
        return std::nullopt;
    }
    json::Value doc;
    json::ParseError error;
    const json::Value* values = nullptr;
    // values stays null when parsing fails, so the single check below covers bad JSON, a missing
    // key and a value that is no object.
    if (json::Parse(text, doc, error)) values = doc.find("values");
    if (!values || !values->isObject()) {
        Files::MoveAside(path, "the remote settings cache is damaged");
        return std::nullopt;
    }
    return *values;
}

void WriteCache(const json::Value& values) {
    json::Value doc = json::Value::Object();
    doc.set("values", values);
    Files::WriteAtomic(RemoteSettings::CachePath(), json::Write(doc, 2) + "\n");
}

// State is updated before the listeners run, so a listener's getters see the new values, and with
// fetching cleared it may start another fetch.
void Complete(ConfigOrigin origin, json::Value values, bool ok) {
    State& s = state();
    s.fetching = false;
    s.origin = origin;
    s.values = std::move(values);
    Log::Info(std::string("RemoteSettings: fetch completed, origin ") + ConfigOriginName(origin));
    ConfigResponse response{origin, ok};
    auto listeners = s.listeners;  // a listener may remove itself
    // The copy is walked but the live map is consulted: a listener removed by an earlier one is
    // skipped, and one added during the round waits for the next fetch.
    for (auto& [token, f] : listeners)
        if (f && s.listeners.count(token)) f(response);
}

// The fetch failed: an earlier successful fetch's values, else nothing.
void CompleteOffline() {
    if (std::optional<json::Value> cached = ReadCache()) Complete(ConfigOrigin::Cached, std::move(*cached), false);
    else Complete(ConfigOrigin::Default, json::Value::Object(), false);
}

void CompleteRemote(json::Value values) {
    // Must come before the move below empties values. Simulated remote values pass through here
    // too, so they also fill the cache.
    WriteCache(values);
    Complete(ConfigOrigin::Remote, std::move(values), true);
}

void StartHttpsFetch(const std::string& url, double timeout) {
    State& s = state();
    // The last worker may have finished without being joined, and assigning over a joinable
    // std::thread terminates the program.
    s.StopWorker();
    ServiceLoop::Install();  // the answer is picked up by the frame loop
    static const bool once = [] {
        HttpsInit();
        // Registered after the TLS library's own exit handler, so it runs first: a fetch still
        // under way at quit is stopped before that library is torn down under it.
        std::atexit([] { state().StopWorker(); });
        return true;
    }();
    (void)once;
    s.cancel = std::make_shared<std::atomic<bool>>(false);
    // Copied here because serial is a plain integer that the main thread changes; the worker must
    // not read it from the state.
    const std::uint64_t serial = s.serial;
    std::shared_ptr<std::atomic<bool>> cancel = s.cancel;
    s.worker = std::thread([url, timeout, serial, cancel] {
        FetchResult r = HttpsGet(url, timeout, kMaxAnswerBytes, cancel.get());
        if (cancel->load()) return;
        ServiceLoop::PostFromWorker([r = std::move(r), serial, url] {
            // Catches a Reset that came after the worker's cancel check: an answer posted under
            // serial 0 is dropped once Reset has made it 1.
            if (state().serial != serial) return;
            if (r.ok) return RemoteSettings::TakeAnswer(url, r.body);
            Log::Warning("RemoteSettings: fetching " + AddressForLog(url) + " failed: " + r.error);
            CompleteOffline();
        });
    });
}

}  // namespace

const char* ConfigOriginName(ConfigOrigin origin) {
    switch (origin) {
    case ConfigOrigin::Default: return "default";
    case ConfigOrigin::Cached: return "cached";
    case ConfigOrigin::Remote: return "remote";
    }
    return "default";
}

std::uint64_t RemoteSettings::AddFetchCompleted(Listener listener) {
    State& s = state();
    // Tokens count up from 1 and Reset leaves the counter alone, so an old token cannot remove a
    // listener added later.
    const std::uint64_t token = s.nextToken++;
    s.listeners[token] = std::move(listener);
    return token;
}

void RemoteSettings::RemoveFetchCompleted(std::uint64_t token) { state().listeners.erase(token); }

void RemoteSettings::FetchConfigs(const UserAttributes&, const AppAttributes&) {
    State& s = state();
    if (s.fetching) return;  // the fetch under way answers every listener
    s.fetching = true;
    const ServiceConfig& c = ServiceSettings::Current();
    const std::uint64_t serial = s.serial;
    // Posts f so that it runs in a later frame, and not at all if Reset came in between. The
    // references captured here are used during this call alone; the posted function holds its own
    // copies.
    auto later = [&](std::function<void()> f) {
        ServiceLoop::Post(c.remoteDelay, [serial, f = std::move(f)] {
            if (state().serial == serial) f();
        });
    };
    // An address takes precedence over remoteMode, which is consulted when the address is empty.
    if (!c.remoteUrl.empty()) {
        if (std::string problem = FetchAddressProblem(c.remoteUrl); !problem.empty()) {
            Log::Error("RemoteSettings: not fetching '" + AddressForLog(c.remoteUrl) + "': " + problem);
            return later(CompleteOffline);
        }
        return StartHttpsFetch(c.remoteUrl, c.remoteTimeout);
    }
    switch (c.remoteMode) {
    case RemoteMode::Offline: return later(CompleteOffline);
    case RemoteMode::Default: return later([] { Complete(ConfigOrigin::Default, json::Value::Object(), true); });
    case RemoteMode::Remote: return later([values = c.remoteValues] { CompleteRemote(values); });
    case RemoteMode::Cached:
        return later([values = c.remoteValues] {
            // Plays a failed fetch: the cache file's values win, the configured ones stand in when
            // there is no usable file, and ok is false either way.
            std::optional<json::Value> cached = ReadCache();
            Complete(ConfigOrigin::Cached, cached ? std::move(*cached) : values, false);
        });
    }
}

void RemoteSettings::TakeAnswer(std::string_view address, std::string_view body) {
    json::Value doc;
    json::ParseError error;
    if (json::Parse(body, doc, error) && doc.isObject()) return CompleteRemote(std::move(doc));
    Log::Warning("RemoteSettings: the answer of " + AddressForLog(address) + " is not a JSON object (line " +
                 std::to_string(error.line) + ": " + error.message + ")");
    CompleteOffline();
}

bool RemoteSettings::GetBool(std::string_view key, bool defaultValue) {
    const json::Value* v = state().values.find(key);
    return v && v->isBool() ? v->asBool() : defaultValue;
}

std::string RemoteSettings::GetString(std::string_view key, std::string_view defaultValue) {
    const json::Value* v = state().values.find(key);
    return v && v->isString() ? v->asString() : std::string(defaultValue);
}

int RemoteSettings::GetInt(std::string_view key, int defaultValue) {
    const json::Value* v = state().values.find(key);
    if (!v || !v->isInt()) return defaultValue;
    const std::int64_t i = v->asInt();
    // asInt yields 64 bits. With a 32-bit int, 3000000000 is above the maximum of 2147483647, so
    // the caller's default is returned instead of a wrapped number.
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return defaultValue;
    return int(i);
}

float RemoteSettings::GetFloat(std::string_view key, float defaultValue) {
    const json::Value* v = state().values.find(key);
    return v && v->isNumber() ? float(v->asDouble()) : defaultValue;
}

// True for a value of whatever type, so a typed getter may still return its default for a key that
// exists.
bool RemoteSettings::HasKey(std::string_view key) { return state().values.find(key) != nullptr; }

ConfigOrigin RemoteSettings::origin() { return state().origin; }

std::string RemoteSettings::CachePath() { return Platform::DataPath("remote-settings-cache.json"); }

void RemoteSettings::WaitForFetch() {
    State& s = state();
    // Joins without cancelling, so the answer is in the loop's inbox afterwards, but fetching
    // stays true until the loop is pumped. A simulated fetch has no worker to wait for.
    if (s.worker.joinable()) s.worker.join();
}

void RemoteSettings::Reset() {
    State& s = state();
    // Cancels the transfer before joining, so its result is given up rather than waited for.
    s.StopWorker();
    const std::uint64_t serial = s.serial + 1;
    s.listeners.clear();
    s.values = json::Value::Object();
    s.origin = ConfigOrigin::Default;
    s.fetching = false;
    s.serial = serial;
}

}  // namespace engine::services
