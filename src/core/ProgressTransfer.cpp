/*
 * Turns the live progress into one sealed text and back. Export collects the filtered store
 * entries and the record in memory into a Progress, renders it with headerLine and contentText,
 * and appends a digest. Import peels the same layers off in turn, header, digest, then JSON
 * through parseContent, and touches live state only once it holds a complete Progress. It then
 * writes the record file, reloads it into SaveData::Instance, and rewrites the store last.
 * contentText and parseContent are two halves of one format and have to change together.
 */
#include "core/ProgressTransfer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <variant>

#include "core/GameManager.h"
#include "core/JsonInt.h"
#include "core/PrefsKeys.h"
#include "core/SaveData.h"
#include "core/SaveLoad.h"
#include "engine/core/Json.h"
#include "engine/platform/Files.h"
#include "engine/platform/Hash.h"
#include "engine/platform/Log.h"
#include "engine/prefs/PlayerPrefs.h"

using namespace engine;

namespace {

using Value = std::variant<int, float, std::string>;

// Snapshot that stands between the file and the live state. The variant's alternative is the store
// type of the key, so an int 1 and a float 1 stay distinct on the way through.
struct Progress {
    std::map<std::string, Value> prefs;
    int level = 1;
    int coins = 0;
};

constexpr std::string_view kDigestPrefix = "sha256 ";
constexpr const char* kUnchanged = "; nothing was changed";

// JSON has no NaN or infinity, and a store float may be either: those go as words.
json::Value floatToJson(float f) {
    if (std::isnan(f)) return json::Value("nan");
    if (std::isinf(f)) return json::Value(f > 0 ? "inf" : "-inf");
    return json::Value(double(f));
}

// Inverse of floatToJson. The words must match exactly, so "NaN" or "+inf" gives nullopt.
std::optional<float> floatFromJson(const json::Value& v) {
    if (v.isFloat()) {
        const double d = v.asDouble();
        // Checked before the cast, because narrowing a double beyond float's range is undefined:
        // 1e39 is refused, 3e38 passes.
        if (std::fabs(d) > double(std::numeric_limits<float>::max())) return std::nullopt;
        return float(d);
    }
    // A whole number may stand without a fraction, so 2 under "float" is read as 2.0f.
    if (v.isInt()) return float(v.asDouble());
    if (!v.isString()) return std::nullopt;
    const std::string& s = v.asString();
    if (s == "nan") return std::numeric_limits<float>::quiet_NaN();
    if (s == "inf") return std::numeric_limits<float>::infinity();
    if (s == "-inf") return -std::numeric_limits<float>::infinity();
    return std::nullopt;
}

std::string headerLine() { return std::string(ProgressTransfer::kTag) + " " + std::to_string(ProgressTransfer::kVersion) + "\n"; }

// Values are split by type into three tables because a JSON number alone doesn't tell int 3 from
// float 3.0. All three tables are written even when empty.
std::string contentText(const Progress& p) {
    json::Value ints = json::Value::Object(), floats = json::Value::Object(), strings = json::Value::Object();
    for (const auto& [key, value] : p.prefs) {
        if (const int* i = std::get_if<int>(&value)) ints.set(key, *i);
        else if (const float* f = std::get_if<float>(&value)) floats.set(key, floatToJson(*f));
        else strings.set(key, std::get<std::string>(value));
    }
    json::Value prefs = json::Value::Object();
    prefs.set("int", std::move(ints));
    prefs.set("float", std::move(floats));
    prefs.set("string", std::move(strings));
    json::Value saved = json::Value::Object();
    saved.set("Level", p.level);
    saved.set("Coins", p.coins);
    json::Value doc = json::Value::Object();
    doc.set("prefs", std::move(prefs));
    doc.set("SavedGame", std::move(saved));
    // The closing newline puts the digest on a line of its own, which is how Import finds it.
    return json::Write(doc, 2) + "\n";
}

// The values of a file whose digest held. Nullopt (with `why`) for anything this version of
// the game could not have written.
std::optional<Progress> parseContent(std::string_view text, std::string& why) {
    json::Value doc;
    json::ParseError error;
    if (!json::Parse(text, doc, error, json::Syntax::Strict) || !doc.isObject()) {
        why = "its content is not JSON";
        return std::nullopt;
    }
    Progress p;
    const json::Value* prefs = doc.find("prefs");
    const json::Value* saved = doc.find("SavedGame");
    if (!prefs || !prefs->isObject() || !saved || !saved->isObject()) {
        why = "it lacks the store's keys or the Sea progress";
        return std::nullopt;
    }
    // A missing or empty table is accepted. With no keys at all the result is still valid, and
    // Import then deletes every progress key in the store.
    for (const json::Member& part : prefs->members()) {
        const std::string& section = part.key;
        const json::Value& entries = part.value;
        if (section != "int" && section != "float" && section != "string") {
            why = "it holds values of an unknown kind \"" + section + "\"";
            return std::nullopt;
        }
        if (!entries.isObject()) {
            why = "its \"" + section + "\" values are not a table";
            return std::nullopt;
        }
        for (const json::Member& entry : entries.members()) {
            const std::string& key = entry.key;
            const json::Value& v = entry.value;
            // The same filter as in Export, so an accepted file can't set a key that Export would
            // have left out.
            if (key.empty() || !ProgressTransfer::IsProgressKey(key)) {
                why = "it holds the key \"" + key + "\", which is not progress";
                return std::nullopt;
            }
            // The map spans all three tables, so a key under "int" and again under "float" is
            // caught here; emplace would silently keep the first.
            if (p.prefs.count(key)) {
                why = "it holds the key \"" + key + "\" twice";
                return std::nullopt;
            }
            // Stays empty when the JSON value doesn't fit its table, such as a number under
            // "string"; that one case covers all three kinds below.
            std::optional<Value> value;
            if (section == "int") {
                if (auto i = ReadJsonInt(v)) value = *i;
            } else if (section == "float") {
                if (auto f = floatFromJson(v)) value = *f;
            } else if (v.isString()) {
                value = v.asString();
            }
            if (!value) {
                why = "the value of \"" + key + "\" is not " + (section == "int" ? "an int" : "a " + section);
                return std::nullopt;
            }
            p.prefs.emplace(key, std::move(*value));
        }
    }
    const json::Value* level = saved->find("Level");
    const json::Value* coins = saved->find("Coins");
    const std::optional<int> l = level ? ReadJsonInt(*level) : std::nullopt;
    const std::optional<int> c = coins ? ReadJsonInt(*coins) : std::nullopt;
    // Both fields must be present, unlike in readRecord, which lets a missing one keep its
    // default. Level 0 is refused, while any int passes for Coins.
    if (!l || !c || *l < 1) {
        why = "its Sea progress is not a level and coins";
        return std::nullopt;
    }
    p.level = *l;
    p.coins = *c;
    return p;
}

// Callers' messages end with kUnchanged, so this may be used only while neither the store nor the
// record has been altered.
ProgressTransfer::Result refuse(const std::string& message) {
    Log::Warning("Progress import refused: " + message);
    return {false, message};
}

}  // namespace

// A key not named here counts as progress, so a new store key is exported by default. The rule
// also decides what Import accepts and deletes: excluding one more key makes existing files that
// hold it refused.
bool ProgressTransfer::IsProgressKey(std::string_view key) {
    if (key == PrefsKeys::start || key == PrefsKeys::TavixId) return false;
    return std::none_of(PrefsKeys::AdUnitIds.begin(), PrefsKeys::AdUnitIds.end(),
                        [&](const char* id) { return key == id; });
}

// Level and Coins come from the record in memory, not from its file, so progress that is still
// waiting to be saved is exported too.
ProgressTransfer::Result ProgressTransfer::Export(const std::string& path) {
    // The record is read the way every menu first reads it in a run.
    if (!SaveData::Instance) {
        SaveData::Instance = std::make_unique<SaveData>();
        SaveLoad::LoadProgress();
        GameManager::Instance()->Initialized = true;
    }
    Progress p;
    for (const PlayerPrefs::Item& item : PlayerPrefs::Entries()) {
        if (!IsProgressKey(item.key)) continue;
        switch (item.type) {
            case PlayerPrefs::Item::Type::Int: p.prefs.emplace(item.key, item.i); break;
            case PlayerPrefs::Item::Type::Float: p.prefs.emplace(item.key, item.f); break;
            case PlayerPrefs::Item::Type::String: p.prefs.emplace(item.key, item.s); break;
        }
    }
    p.level = SaveData::Instance->Level;
    p.coins = SaveData::Instance->Coins;

    const std::string body = headerLine() + contentText(p);
    // The digest covers the header and the newline ending the JSON; Import has to hash exactly the
    // same bytes.
    const std::string text = body + std::string(kDigestPrefix) + Sha256Hex(body) + "\n";
    std::string error;
    if (!Files::WriteAtomic(path, text, error)) {
        Log::Warning("Progress export to " + path + " failed: " + error);
        return {false, "Could not write the progress to " + path + ": " + error};
    }
    Log::Info("Progress exported to " + path);
    return {true, "Progress saved to " + path};
}

ProgressTransfer::Result ProgressTransfer::Import(const std::string& path) {
    const Files::ReadResult r = Files::Read(path);
    switch (r.status) {
        case Files::ReadStatus::Ok: break;
        case Files::ReadStatus::Missing: return refuse("There is no file " + path + kUnchanged);
        case Files::ReadStatus::NotAFile: return refuse(path + " is not a file" + kUnchanged);
        case Files::ReadStatus::Unreadable: return refuse("Cannot read " + path + ": " + r.error + kUnchanged);
    }
    const std::string& text = r.content;

    // The tag and version come first, so a foreign or newer file is named as such.
    const std::size_t headerEnd = text.find('\n');
    // Without any newline this takes the whole text; a lone header line then passes the tag and
    // version checks and is refused further down as cut short.
    const std::string header = text.substr(0, headerEnd);
    const std::string tag = std::string(kTag) + " ";
    if (header.rfind(tag, 0) != 0) return refuse(path + " is not a Longshot progress file" + kUnchanged);
    const std::string versionText = header.substr(tag.size());
    // Nine digits at most keep std::stoi within int, as 999999999 fits. Only plain digits count,
    // so "+1" or a "1" followed by a carriage return is refused.
    const bool digits = !versionText.empty() && versionText.size() <= 9 &&
                        std::all_of(versionText.begin(), versionText.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
    if (!digits) return refuse(path + " is damaged: its format version is unreadable" + kUnchanged);
    const int version = std::stoi(versionText);
    // Decided before the digest is looked at, so a newer format may arrange the rest differently
    // and still be named as newer.
    if (version > kVersion)
        return refuse(path + " comes from a newer version of the game (format " + std::to_string(version) +
                      ", this one reads format " + std::to_string(kVersion) + ")" + kUnchanged);
    if (version < 1) return refuse(path + " is damaged: its format version is unreadable" + kUnchanged);

    // The digest is the last line and covers every byte before it.
    const std::size_t digestStart =
        text.size() >= 2 && text.back() == '\n' ? text.rfind('\n', text.size() - 2) : std::string::npos;
    if (headerEnd == std::string::npos || digestStart == std::string::npos || digestStart < headerEnd)
        return refuse(path + " is damaged: it is cut short" + kUnchanged);
    // For "H\nB\nD\n" of six characters, the search skips the final newline and finds the one at
    // 3: body is "H\nB\n" and digestLine is the 6 - 3 - 2 = 1 character "D".
    const std::string body = text.substr(0, digestStart + 1);
    const std::string digestLine = text.substr(digestStart + 1, text.size() - digestStart - 2);
    if (digestLine.rfind(kDigestPrefix, 0) != 0)
        return refuse(path + " is damaged: it is cut short" + kUnchanged);
    if (digestLine.substr(kDigestPrefix.size()) != Sha256Hex(body))
        return refuse(path + " is damaged: its digest does not match its content" + kUnchanged);

    std::string why;
    // The view points into body, which must outlive the parse. The earlier digestStart check puts
    // headerEnd inside body, so the offset is in range; empty content fails as not JSON.
    const std::string_view content = std::string_view(body).substr(headerEnd + 1);
    const std::optional<Progress> p = parseContent(content, why);
    if (!p) return refuse(path + " is damaged: " + why + kUnchanged);

    // Changes held in memory for a store file that cannot be written could not be replaced
    // in one piece.
    if (!PlayerPrefs::Path().empty() && !PlayerPrefs::IsOpen())
        return refuse("The progress cannot be replaced now: the game's store cannot be written" + std::string(kUnchanged));

    // The record first: if its file cannot be written, nothing has changed yet.
    SaveData record(p->level, p->coins);
    // The digest is taken over a record whose own digest field is empty, as readRecord recomputes
    // it. Hashing any other form would make LoadProgress below treat the new file as tampered and
    // reset the progress.
    record.hashOfSaveData = SaveLoad::HashGenerator(SaveLoad::ToJSON(SaveData(p->level, p->coins)));
    std::string error;
    // Written directly rather than through SaveProgress, which returns nothing and keeps a failed
    // save for a later retry, whereas here a failure has to end the import.
    if (!Files::WriteAtomic(SaveLoad::ProgressPath(), SaveLoad::ToJSON(record), error))
        return refuse("Cannot write the Sea progress: " + error + kUnchanged);
    // Read back as at the start of a run, which also drops anything owed to the old file.
    SaveData::Instance = std::make_unique<SaveData>();
    // Otherwise, with an unread file still pending, a later merge would let level 7 in memory win
    // over an imported level 3.
    SaveLoad::LoadProgress();
    GameManager::Instance()->Initialized = true;

    std::set<std::string> kept;
    for (const auto& [key, value] : p->prefs) kept.insert(key);
    // Keys the file lacks are removed: a store with a and b and a file with b and c end as b and
    // c. Keys that aren't progress fail the filter and stay.
    for (const PlayerPrefs::Item& item : PlayerPrefs::Entries())
        if (IsProgressKey(item.key) && !kept.count(item.key)) PlayerPrefs::DeleteKey(item.key);
    for (const auto& [key, value] : p->prefs) {
        if (const int* i = std::get_if<int>(&value)) PlayerPrefs::SetInt(key, *i);
        else if (const float* f = std::get_if<float>(&value)) PlayerPrefs::SetFloat(key, *f);
        else PlayerPrefs::SetString(key, std::get<std::string>(value));
    }
    // Comes after the whole batch, so removals and new values are saved together.
    PlayerPrefs::Save();

    Log::Info("Progress imported from " + path);
    return {true, "Progress restored from " + path};
}
