#pragma once
// Stand-in for the remote settings service: FetchConfigs asks for this run's values, and every
// fetch-completed listener hears, on the main thread in a later frame, where the values came
// from: Remote (fetched now), Cached (the fetch failed; values of an earlier successful fetch,
// kept in the data directory) or Default (nothing: every getter returns the caller's default).
//
// The values are outside input: the typed getters never convert, so a value of the wrong type
// reads as the caller's default.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine::services {

enum class ConfigOrigin { Default, Cached, Remote };
const char* ConfigOriginName(ConfigOrigin origin);

struct ConfigResponse {
    ConfigOrigin requestOrigin = ConfigOrigin::Default;
    bool ok = false;  // the fetch itself succeeded
};

struct UserAttributes {};
struct AppAttributes {};

class RemoteSettings {
public:
    using Listener = std::function<void(const ConfigResponse&)>;
    // Returns a token for RemoveFetchCompleted.
    static std::uint64_t AddFetchCompleted(Listener listener);
    static void RemoveFetchCompleted(std::uint64_t token);

    // What the settings say: simulated values, or a real https fetch of a JSON object done off
    // the main thread (certificate checked, time-limited, only https:// addresses).
    static void FetchConfigs(const UserAttributes& user, const AppAttributes& app);

    // The body of a fetch's answer, taken on the main thread: a JSON object becomes this run's
    // values and the cache; anything else is logged and the fetch ends as failed (the cache's
    // values, else none). `address` only names the server in the log.
    static void TakeAnswer(std::string_view address, std::string_view body);

    static bool GetBool(std::string_view key, bool defaultValue = false);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static bool HasKey(std::string_view key);
    static ConfigOrigin origin();

    // The cache of the last remote values, in the data directory.
    static std::string CachePath();

    // Blocks until a background fetch has handed its answer to the main thread (it is taken in
    // the next frame). For quitting and for tests; the game never waits.
    static void WaitForFetch();
    // Waits for a background fetch (quitting, tests) and forgets listeners and values.
    static void Reset();
};

}  // namespace engine::services
