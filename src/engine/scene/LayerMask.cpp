/*
 * Translates between layer names, layer numbers and bit masks, and reads and writes masks as JSON.
 * Name lookups go through table(), which rebuilds itself from the built-in names and layers.json
 * whenever its generation differs from that of the assets. NameToLayer also serves the file reader
 * while it fills that same table, so the table has to count as current before the reader starts.
 */
#include "engine/scene/LayerMask.h"

#include <array>

#include "engine/platform/Log.h"
#include "engine/scene/Assets.h"

namespace engine {
namespace {

constexpr int kLayers = 32;

struct Table {
    std::array<std::string, kLayers> names;
    uint32_t generation = 0;  // assets generation the table was read for
};

bool IsBuiltIn(int layer) { return layer == 0 || layer == 1 || layer == 2 || layer == 4 || layer == 5; }

// Adds the game's names to a table that already holds the built-in ones. A bad entry is logged and
// skipped, so the other entries still count.
void ReadGameLayers(Table& t) {
    const std::string rel = "layers.json";
    const std::string path = Assets::Path(rel);
    const std::string shown = Assets::DisplayName(rel);
    json::Value doc;
    json::ParseError error;
    if (!json::ParseFile(path, doc, error)) {
        if (error.line == 0) return;  // no layers file: the built-in names only
        Log::Error(shown + ":" + std::to_string(error.line) + ": " + error.message);
        return;
    }
    if (!doc.isObject()) {
        Log::Error(shown + ":" + std::to_string(doc.line()) + ": expected an object of layer numbers and names");
        return;
    }
    for (const json::Member& m : doc.members()) {
        const std::string where = shown + ":" + std::to_string(m.line) + ": ";
        int layer = -1;
        // At most two digits keeps stoi from overflowing. "12" gives 12, "99" gives 99 and is
        // turned down by the range check below, and "-1" leaves layer at -1.
        if (!m.key.empty() && m.key.size() <= 2 && m.key.find_first_not_of("0123456789") == std::string::npos)
            layer = std::stoi(m.key);
        if (layer < 0 || layer >= kLayers) {
            Log::Error(where + "\"" + m.key + "\" is not a layer number (0 to 31)");
        } else if (IsBuiltIn(layer)) {
            Log::Error(where + "layer " + m.key + " is built in (" + t.names[std::size_t(layer)] + ")");
        } else if (!m.value.isString() || m.value.asString().empty()) {
            Log::Error(where + "layer " + m.key + ": expected a name");
        } else if (LayerMask::NameToLayer(m.value.asString()) >= 0) {
            // The lookup sees the built-in names and the entries accepted so far, so the first use
            // of a name wins.
            Log::Error(where + "layer name \"" + m.value.asString() + "\" is used twice");
        } else {
            t.names[std::size_t(layer)] = m.value.asString();
        }
    }
}

Table& table() {
    static Table t;
    if (t.generation != Assets::Generation()) {
        t.names = {};
        t.names[0] = "Default";
        t.names[1] = "TransparentFX";
        t.names[2] = "Ignore Raycast";
        t.names[4] = "Water";
        t.names[5] = "UI";
        t.generation = Assets::Generation();  // set first: reading uses NameToLayer
        ReadGameLayers(t);
    }
    return t;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so without this check an empty name would match the first
    // of them.
    if (name.empty()) return -1;
    const Table& t = table();
    for (int i = 0; i < kLayers; ++i)
        if (t.names[std::size_t(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayers) return {};
    return table().names[std::size_t(layer)];
}

// "Default" and "UI" give bits 0 and 5: 1 + 32 = 33. The shift is unsigned so that layer 31 does
// not overflow a signed int.
int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (std::string_view n : names)
        if (const int l = NameToLayer(n); l >= 0) mask |= int(1u << l);
    return mask;
}

int LayerMask::GetMask(const std::vector<std::string>& names) {
    int mask = 0;
    for (const std::string& n : names)
        if (const int l = NameToLayer(n); l >= 0) mask |= int(1u << l);
    return mask;
}

void LayerMask::Reload() { table().generation = 0; }

bool Codec<LayerMask>::Read(void* field, const json::Value& v, LoadContext& ctx) {
    auto& mask = *static_cast<LayerMask*>(field);
    if (v.isInt()) {
        const int64_t i = v.asInt();
        // Masks are 32 bits; "everything" is often written as -1.
        if (i < INT32_MIN || i > int64_t(UINT32_MAX)) return ctx.Fail(v, "number out of range");
        // -1 and 4294967295 both end up with all 32 bits set, since the cast to uint32_t wraps the
        // negative number.
        mask.value = int(uint32_t(i));
        return true;
    }
    if (!v.isArray()) return ctx.Fail(v, "expected a mask number or a list of layer names");
    int bits = 0;
    bool ok = true;
    // Goes through the whole list even after a bad entry, so each one is reported; the mask is
    // written only when none failed.
    for (const json::Value& e : v) {
        const int layer = e.isString() ? LayerMask::NameToLayer(e.asString()) : -1;
        if (!e.isString()) ok = ctx.Fail(e, "expected a layer name");
        else if (layer < 0) ok = ctx.Fail(e, "unknown layer \"" + e.asString() + "\"");
        else bits |= int(1u << layer);
    }
    if (ok) mask.value = bits;
    return ok;
}

json::Value Codec<LayerMask>::Write(const void* field) {
    return json::Value(int64_t(static_cast<const LayerMask*>(field)->value));
}

}  // namespace engine
