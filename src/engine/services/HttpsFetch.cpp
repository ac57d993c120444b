/*
 * Fetches one https address into memory with libcurl, blocking the calling thread until it
 * finishes, fails or is cancelled. HttpsGet checks the address before any network work, then runs
 * a transfer whose callbacks share a Transfer object on its stack. Those callbacks enforce the
 * size limit and watch the cancel flag by making curl stop early. The caller gets a body only for
 * a complete answer with status 200, otherwise an error text. Separate helpers find user
 * information in an address, to refuse it or to mask it for the log.
 */
#include "engine/services/HttpsFetch.h"

#include <curl/curl.h>
#include <fcntl.h>

#include <algorithm>
#include <cctype>
#include <mutex>

#include "engine/core/Utf8.h"

namespace engine::services {
namespace {

struct Transfer {
    std::string body;
    std::size_t maxBytes = 0;
    bool tooBig = false;
    const std::atomic<bool>* cancel = nullptr;
};

// Returning fewer bytes than were offered makes curl abort. With a limit of 1000 and 900 bytes
// stored, a piece of 200 is refused whole, while one of 100 just fits.
size_t OnData(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (t->body.size() + n > t->maxBytes) {
        t->tooBig = true;
        return 0;  // ends the transfer
    }
    t->body.append(data, n);
    return n;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    // A nonzero result aborts the transfer; a null flag means it cannot be cancelled.
    return t->cancel && t->cancel->load() ? 1 : 0;
}

// The connection is close-on-exec like every file of the game.
int OnSocket(void*, curl_socket_t fd, curlsocktype) {
    const int flags = ::fcntl(fd, F_GETFD);
    // Failing to set the flag does not stop the connection.
    if (flags >= 0) ::fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
    return CURL_SOCKOPT_OK;
}

// Where the host part of an address (after "scheme://") ends.
std::size_t AuthorityEnd(std::string_view url, std::size_t start) {
    // Stops at the path, query or fragment, so an @ further along is not taken for user
    // information.
    const std::size_t end = url.find_first_of("/?#", start);
    return end == std::string_view::npos ? url.size() : end;
}

}  // namespace

bool HasCredentials(std::string_view url) {
    const std::size_t scheme = url.find("://");
    if (scheme == std::string_view::npos) return false;
    const std::size_t start = scheme + 3;
    // Cutting from position 0 keeps the offsets those of the full address, so start remains valid
    // in the shortened view.
    return url.substr(0, AuthorityEnd(url, start)).find('@', start) != std::string_view::npos;
}

std::string AddressForLog(std::string_view url) {
    std::string shown(url);
    if (const std::size_t scheme = url.find("://"); scheme != std::string_view::npos) {
        const std::size_t start = scheme + 3;
        // Searching from the right masks everything up to the last @: u:p@w@h becomes ***@h.
        const std::size_t at = url.substr(0, AuthorityEnd(url, start)).rfind('@');
        if (at != std::string_view::npos && at >= start)
            shown = std::string(url.substr(0, start)) + "***" + std::string(url.substr(at));
    }
    // Clipping comes after masking; the other way round, a long user part could lose its @ and be
    // logged unmasked.
    return utf8::Mended(utf8::Clip(shown, 200));
}

// An empty result means the address is accepted. The scheme is compared in lower case, so capitals
// pass, and exactly 2048 bytes is still allowed. Bytes from 0x7f up are refused, so non-ASCII text
// must arrive already encoded.
std::string FetchAddressProblem(std::string_view url) {
    std::string lower(url.substr(0, std::min<std::size_t>(url.size(), 8)));
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (lower != "https://") return "only https:// addresses are fetched";
    if (url.size() == 8) return "the address has no host";
    if (url.size() > 2048) return "the address is too long";
    for (unsigned char c : url)
        if (c <= ' ' || c >= 0x7f) return "the address contains blanks or control characters";
    if (HasCredentials(url)) return std::string(kCredentialsRefused);
    return {};
}

void HttpsInit() {
    static std::once_flag once;
    // Threads that arrive during the first call wait here until curl's global set-up is done.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

FetchResult HttpsGet(const std::string& url, double timeout, std::size_t maxBytes, const std::atomic<bool>* cancel) {
    FetchResult result;
    if (std::string problem = FetchAddressProblem(url); !problem.empty()) {
        result.error = problem;
        return result;
    }
    HttpsInit();
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.error = "the transfer could not be set up";
        return result;
    }
    Transfer t;
    t.maxBytes = maxBytes;
    t.cancel = cancel;
    // Must outlive the curl handle. It starts empty so that a failure without details can fall
    // back to curl's general text.
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    // Redirects are held to https too, so one leading to plain http fails.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(timeout * 1000));
    // Connecting gets at most ten seconds of the total: a timeout of 30 gives 30000 ms overall and
    // 10000 ms to connect.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(std::min(timeout, 10.0) * 1000));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // a worker thread must not take signals
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    // Without this curl does not call OnProgress, and the cancel flag would go unread.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_SOCKOPTFUNCTION, OnSocket);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Longshot");
    CURLcode code = curl_easy_perform(curl);
    // Read before the cleanup, which frees the handle.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    curl_easy_cleanup(curl);
    // Tested first because curl reports the early stop as a mere write error, which would hide the
    // real reason.
    if (t.tooBig) {
        result.error = "the answer is larger than " + std::to_string(maxBytes) + " bytes";
    } else if (code != CURLE_OK) {
        result.error = errorText[0] ? errorText : curl_easy_strerror(code);
    } else if (result.status != 200) {
        result.error = "the server answered " + std::to_string(result.status);
    } else {
        result.ok = true;
        result.body = std::move(t.body);
    }
    return result;
}

}  // namespace engine::services
