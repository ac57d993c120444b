// Any bytes as the remote settings server's answer and as the cache file it leaves behind.
// An answer that is a JSON object becomes the values, and a later run without network gets
// the same values back from the cache; any other answer ends as a failed fetch. A cache of any
// bytes gives its values or nothing, and one that is damaged is moved aside, never half used.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>

#include "FuzzSupport.h"
#include "engine/core/Json.h"
#include "engine/loop/World.h"
#include "engine/platform/Platform.h"
#include "engine/services/RemoteSettings.h"
#include "engine/services/ServiceSettings.h"

using namespace engine;
using namespace engine::services;
using fuzzsupport::Fail;

namespace {

void Setup() {
    const std::string data = fuzzsupport::ScratchDir() + "/data";
    std::filesystem::create_directories(data);
    Platform::SetDataDir(data);
    ServiceSettings::UseBuiltIn();
    ServiceSettings::Apply(R"({"remoteSettings": {"origin": "offline", "delay": 0}})", "settings");
}

void ClearDataDir() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(Platform::DataDir(), ec))
        std::filesystem::remove_all(entry.path(), ec);
}

// A fetch without network: the cache's values or nothing, heard a frame later.
void FetchOffline() {
    RemoteSettings::Reset();
    RemoteSettings::FetchConfigs({}, {});
    for (int i = 0; i < 3; ++i) World::Get().Frame(1.0 / 60.0);
}

// Every value of `values` reads back through the typed getters as it was.
void ExpectValues(const json::Value& values, const char* when) {
    for (const json::Member& m : values.members()) {
        const json::Value& v = m.value;
        if (!RemoteSettings::HasKey(m.key)) Fail(std::string(when) + ": key \"" + m.key + "\" lost");
        bool same = true;
        if (v.isString()) same = RemoteSettings::GetString(m.key, "\x01") == v.asString();
        else if (v.isBool()) same = RemoteSettings::GetBool(m.key, !v.asBool()) == v.asBool();
        else if (v.isInt() && v.asInt() >= std::numeric_limits<int>::min() && v.asInt() <= std::numeric_limits<int>::max())
            same = RemoteSettings::GetInt(m.key, int(v.asInt()) ^ 1) == int(v.asInt());
        else if (v.isNumber()) same = RemoteSettings::GetFloat(m.key) == float(v.asDouble()) || float(v.asDouble()) != float(v.asDouble());
        if (!same) Fail(std::string(when) + ": key \"" + m.key + "\" reads back otherwise");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (Setup(), true);
    (void)ready;
    const std::string_view text = fuzzsupport::Text(data, size);
    json::Value doc;
    json::ParseError error;
    const bool parses = json::Parse(text, doc, error);

    // The answer.
    ClearDataDir();
    RemoteSettings::Reset();
    RemoteSettings::TakeAnswer("https://settings.example.com/values.json", text);
    if (parses && doc.isObject()) {
        if (RemoteSettings::origin() != ConfigOrigin::Remote) Fail("an object answer was not taken");
        ExpectValues(doc, "answer");
        FetchOffline();
        if (RemoteSettings::origin() != ConfigOrigin::Cached) Fail("the cache of an answer was not read back");
        ExpectValues(doc, "cache of the answer");
    } else if (RemoteSettings::origin() != ConfigOrigin::Default) {
        Fail("an answer that is no object was taken");
    }

    // The cache file itself.
    ClearDataDir();
    fuzzsupport::WriteScratch("data/remote-settings-cache.json", text);
    FetchOffline();
    const json::Value* values = parses ? doc.find("values") : nullptr;
    if (values && values->isObject()) {
        if (RemoteSettings::origin() != ConfigOrigin::Cached) Fail("a sound cache was not used");
        ExpectValues(*values, "cache");
    } else {
        if (RemoteSettings::origin() != ConfigOrigin::Default) Fail("a damaged cache was used");
        if (std::filesystem::exists(RemoteSettings::CachePath())) Fail("a damaged cache was left in place");
    }
    RemoteSettings::Reset();
    fuzzsupport::ForgetLog();
    return 0;
}
