#include "engine/services/ServiceSettings.h"

#include <optional>

#include "engine/platform/Files.h"
#include "engine/platform/InputFile.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Assets.h"
#include "engine/services/HttpsFetch.h"

namespace engine::services {
namespace {

struct State {
    ServiceConfig config;
    // Set by Load, Apply and UseBuiltIn; while it is false, the next Current reads the files.
    bool loaded = false;
};

// Built on the first call, so it can be used whatever the order in which static objects of other
// files are set up.
State& state() {
    static State s;
    return s;
}

// Reads one document into the config, reporting every wrong field with its line.
class Reader {
public:
    // Both arguments are kept by reference and must outlive the reader; Apply passes its local
    // copy and its own `name`.
    Reader(ServiceConfig& c, const std::string& file) : c_(c), file_(file) {}
    // Goes false at the first problem and is not set back. Reading carries on, so one pass reports
    // later mistakes too.
    bool ok = true;

    // Writes no setting: "the default" in the message is whatever the field held before, built in
    // or taken from an earlier document.
    void Problem(const json::Value& at, std::string_view field, std::string_view what) {
        ok = false;
        Log::Error(file_ + ":" + std::to_string(at.line()) + ": " + std::string(field) + ": " + std::string(what) +
                   "; using the default");
    }

    // An absent key is no error and leaves `out` alone. Both ends of the range are allowed: 0 and
    // 3600 pass, while 3600.5 is reported and `out` stays.
    void Seconds(const json::Value& obj, const char* key, std::string_view path, double& out) {
        const json::Value* v = obj.find(key);
        if (!v) return;
        if (!v->isNumber() || v->asDouble() < 0 || v->asDouble() > 3600)
            return Problem(*v, Path(path, key), "expected seconds between 0 and 3600");
        out = v->asDouble();
    }

    // Matches the text exactly, case included. A value that is no string, or that matches no name,
    // falls through to the message, which spells out the choices as in "loads | fails | never".
    template <class E, std::size_t N>
    void Choice(const json::Value& obj, const char* key, std::string_view path,
                const std::pair<const char*, E> (&names)[N], E& out) {
        const json::Value* v = obj.find(key);
        if (!v) return;
        if (v->isString())
            for (const auto& [name, e] : names)
                if (v->asString() == name) {
                    out = e;
                    return;
                }
        std::string list;
        for (const auto& n : names) list += (list.empty() ? "" : " | ") + std::string(n.first);
        Problem(*v, Path(path, key), "expected one of " + list);
    }

    // Null means either absent or of the wrong type, and just the second is reported. Callers skip
    // the section on null, so its fields keep their values.
    const json::Value* Object(const json::Value& obj, const char* key, std::string_view path) {
        const json::Value* v = obj.find(key);
        if (!v) return nullptr;
        if (!v->isObject()) {
            Problem(*v, Path(path, key), "expected an object");
            return nullptr;
        }
        return v;
    }

    // `r` arrives holding the rule to build on; fields missing from `v` keep what it has.
    void Unit(const json::Value& v, const std::string& path, UnitRule& r) {
        if (!v.isObject()) return Problem(v, path, "expected an object");
        static constexpr std::pair<const char*, Fill> fills[] = {
            {"loads", Fill::Loads}, {"fails", Fill::Fails}, {"never", Fill::Never}};
        Seconds(v, "delay", path, r.delay);
        Choice(v, "fill", path, fills, r.fill);
        Unknown(v, path, {"delay", "fill"});
    }

    void Placement(const json::Value& v, const std::string& path, PlacementRule& r) {
        if (!v.isObject()) return Problem(v, path, "expected an object");
        static constexpr std::pair<const char*, Fill> fills[] = {
            {"loads", Fill::Loads}, {"fails", Fill::Fails}, {"never", Fill::Never}};
        static constexpr std::pair<const char*, ShowOutcome> shows[] = {
            {"completes", ShowOutcome::Completes}, {"fails", ShowOutcome::Fails}, {"skipped", ShowOutcome::Skipped}};
        Seconds(v, "delay", path, r.delay);
        Choice(v, "fill", path, fills, r.fill);
        Choice(v, "show", path, shows, r.show);
        Unknown(v, path, {"delay", "fill", "show"});
    }

    // A misspelt field would silently do nothing: name it.
    void Unknown(const json::Value& obj, std::string_view path, std::initializer_list<std::string_view> known) {
        for (const json::Member& m : obj.members()) {
            bool found = false;
            for (std::string_view k : known) found = found || m.key == k;
            // Logged here and not through Problem, because an unknown field has no value to fall
            // back to.
            if (!found) {
                ok = false;
                Log::Error(file_ + ":" + std::to_string(m.line) + ": " + Path(path, m.key) + ": unknown field");
            }
        }
    }

    // Sections are read independently, so a wrong one does not stop the next. A field added to a
    // section must also join the list given to Unknown, or it is read and still reported as
    // unknown.
    void Document(const json::Value& root) {
        if (!root.isObject()) return Problem(root, "(document)", "expected an object");
        Unknown(root, "", {"adCard", "firstNetwork", "secondNetwork", "remoteSettings", "mobileAnalytics"});
        if (const json::Value* card = Object(root, "adCard", "")) {
            Seconds(*card, "closeAfter", "adCard", c_.cardCloseAfter);
            Unknown(*card, "adCard", {"closeAfter"});
        }
        if (const json::Value* first = Object(root, "firstNetwork", "")) {
            Seconds(*first, "initDelay", "firstNetwork", c_.firstInitDelay);
            Unknown(*first, "firstNetwork", {"initDelay", "units"});
            if (const json::Value* units = Object(*first, "units", "firstNetwork"))
                for (const json::Member& m : units->members()) {
                    std::string path = "firstNetwork.units." + m.key;
                    if (m.key == "*") Unit(m.value, path, c_.anyUnit);
                    else {
                        // A named unit starts from its own earlier rule, or else from the "*" rule
                        // as read so far. With "*" at delay 1 and fill "fails", a new unit giving
                        // just fill "loads" is stored with delay 1 and Fill::Loads.
                        UnitRule r = c_.Unit(m.key);
                        Unit(m.value, path, r);
                        c_.units[m.key] = r;
                    }
                }
        }
        if (const json::Value* second = Object(root, "secondNetwork", "")) {
            // The flag says that init fails, hence "completes" maps to false.
            static constexpr std::pair<const char*, bool> inits[] = {{"completes", false}, {"fails", true}};
            Seconds(*second, "initDelay", "secondNetwork", c_.secondInitDelay);
            Choice(*second, "init", "secondNetwork", inits, c_.secondInitFails);
            Unknown(*second, "secondNetwork", {"initDelay", "init", "placements"});
            if (const json::Value* ps = Object(*second, "placements", "secondNetwork"))
                for (const json::Member& m : ps->members()) {
                    std::string path = "secondNetwork.placements." + m.key;
                    if (m.key == "*") Placement(m.value, path, c_.anyPlacement);
                    else {
                        // Layered like the units: a copy of the rule in force is changed and then
                        // stored under the name.
                        PlacementRule r = c_.Placement(m.key);
                        Placement(m.value, path, r);
                        c_.placements[m.key] = r;
                    }
                }
        }
        if (const json::Value* remote = Object(root, "remoteSettings", "")) {
            static constexpr std::pair<const char*, RemoteMode> modes[] = {{"offline", RemoteMode::Offline},
                                                                           {"remote", RemoteMode::Remote},
                                                                           {"cached", RemoteMode::Cached},
                                                                           {"default", RemoteMode::Default}};
            Seconds(*remote, "delay", "remoteSettings", c_.remoteDelay);
            Seconds(*remote, "timeout", "remoteSettings", c_.remoteTimeout);
            Choice(*remote, "origin", "remoteSettings", modes, c_.remoteMode);
            // Replaces the earlier values as a whole: an override naming one value drops those of
            // the defaults file.
            if (const json::Value* values = Object(*remote, "values", "remoteSettings")) c_.remoteValues = *values;
            if (const json::Value* url = remote->find("url")) {
                if (!url->isString()) Problem(*url, "remoteSettings.url", "expected a text");
                else if (HasCredentials(url->asString()))
                    Problem(*url, "remoteSettings.url", kCredentialsRefused);  // the address itself is never logged
                else c_.remoteUrl = url->asString();
            }
            Unknown(*remote, "remoteSettings", {"delay", "timeout", "origin", "values", "url"});
        }
        if (const json::Value* mobile = Object(root, "mobileAnalytics", "")) {
            Seconds(*mobile, "delay", "mobileAnalytics", c_.analyticsDelay);
            if (const json::Value* dep = mobile->find("dependencies")) {
                if (dep->isString() && !dep->asString().empty()) c_.analyticsDependencies = dep->asString();
                else Problem(*dep, "mobileAnalytics.dependencies", "expected a status text");
            }
            Unknown(*mobile, "mobileAnalytics", {"delay", "dependencies"});
        }
    }

private:
    // At the top level `path` is empty and the key stands alone, "adCard" and not ".adCard"; below
    // it the result is "adCard.closeAfter".
    static std::string Path(std::string_view path, std::string_view key) {
        return path.empty() ? std::string(key) : std::string(path) + "." + std::string(key);
    }
    ServiceConfig& c_;
    const std::string& file_;
};

void ApplyFile(const std::string& path, const std::string& name) {
    // A missing file is normal and passes without a message.
    if (!Files::Exists(path)) return;
    std::string text, why;
    if (!InputFile::Read(path, InputFile::kSettingsBytes, text, why)) {
        Log::Error(name + ": cannot read the service settings (" + why + "); using the defaults");
        return;
    }
    ServiceSettings::Apply(text, name);
}

}  // namespace

// The reference points into this config, so it must not be kept across a Load, Apply or Reset. The
// maps compare with std::less<>, which lets find take the string_view without building a string.
const UnitRule& ServiceConfig::Unit(std::string_view id) const {
    auto it = units.find(id);
    return it != units.end() ? it->second : anyUnit;
}

const PlacementRule& ServiceConfig::Placement(std::string_view name) const {
    auto it = placements.find(name);
    return it != placements.end() ? it->second : anyPlacement;
}

const ServiceConfig& ServiceSettings::Current() {
    State& s = state();
    if (!s.loaded) Load(Assets::Path("services/services.json"), Platform::DataPath("services.json"));
    return s.config;
}

void ServiceSettings::Load(const std::string& defaultsPath, const std::string& overridePath) {
    State& s = state();
    // Starting afresh drops whatever was applied before, so loading twice does not stack
    // overrides.
    s.config = ServiceConfig{};
    s.loaded = true;
    ApplyFile(defaultsPath, Assets::DisplayName("services/services.json"));
    ApplyFile(overridePath, overridePath);
}

bool ServiceSettings::Apply(std::string_view text, const std::string& name) {
    State& s = state();
    // Set even if the parse below fails: after an Apply, Current no longer reads the files by
    // itself.
    s.loaded = true;
    json::Value root;
    json::ParseError error;
    if (!json::Parse(text, root, error)) {
        Log::Error(name + ":" + std::to_string(error.line) + ": " + error.message +
                   "; the service settings of this file are not used");
        return false;
    }
    // Read into a copy, so a document is taken field by field over what was there.
    ServiceConfig next = s.config;
    Reader reader(next, name);
    reader.Document(root);
    s.config = std::move(next);
    // False does not mean the document was dropped: its valid fields are already in force.
    return reader.ok;
}

void ServiceSettings::Reset() { state() = State{}; }

// Unlike Reset, this leaves `loaded` true, so Current returns the built-in values without touching
// the files.
void ServiceSettings::UseBuiltIn() {
    State& s = state();
    s.config = ServiceConfig{};
    s.loaded = true;
}

}  // namespace engine::services
