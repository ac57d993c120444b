#pragma once
// One GET of an https:// address, certificate and host name checked, ended after `timeout`
// seconds and after `maxBytes` of body. Blocking: callers run it off the main thread.
#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>

namespace engine::services {

struct FetchResult {
    bool ok = false;
    long status = 0;
    std::string body;
    std::string error;  // why it failed, for the log
};

// Empty when the address may be fetched, else why not (only plain https:// addresses pass;
// one with a user name or password in it is refused, so they are never sent).
std::string FetchAddressProblem(std::string_view url);
// True when the address carries a user name or password before its host.
bool HasCredentials(std::string_view url);
inline constexpr std::string_view kCredentialsRefused =
    "the address holds a user name or password (user:password@host), which the game never sends";
// The address as messages may show it: a user name and password cut out ("https://***@host"),
// a long one clipped.
std::string AddressForLog(std::string_view url);

// Sets up the transfer library once; call on the main thread before the first HttpsGet.
void HttpsInit();

// `cancel` set from another thread ends the transfer early.
FetchResult HttpsGet(const std::string& url, double timeout, std::size_t maxBytes, const std::atomic<bool>* cancel);

}  // namespace engine::services
