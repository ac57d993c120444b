/*
 * Reads the scene list from JSON on demand and caches it together with the asset generation it was
 * read under. Lookups by name or index go through Scenes(), which reads again when that generation
 * no longer matches, so a reference it returned earlier shows the new contents after a reload.
 */
#include "engine/scene/BuildList.h"

#include <algorithm>

#include "engine/core/Json.h"
#include "engine/platform/Log.h"
#include "engine/scene/Assets.h"

namespace engine {
namespace {

struct Cache {
    std::vector<std::string> names;
    uint32_t generation = 0;
};

Cache& cache() {
    static Cache c;
    return c;
}

// All or nothing: one bad or repeated name gives an empty list, since skipping an entry would
// shift the build index of the scenes after it. Unknown keys are only logged.
std::vector<std::string> ReadList() {
    const std::string rel = "scenes/build.json";
    const std::string shown = Assets::DisplayName(rel);
    auto fail = [&](int line, const std::string& message) {
        std::string text = shown;
        if (line > 0) {
            text += ':';
            text += std::to_string(line);
        }
        Log::Error(text + ": " + message);
    };
    json::Value doc;
    json::ParseError error;
    if (!json::ParseFile(Assets::Path(rel), doc, error)) {
        fail(error.line, error.message);
        return {};
    }
    const json::Value* scenes = doc.find("scenes");
    if (!doc.isObject() || !scenes || !scenes->isArray()) {
        fail(doc.line(), "expected {\"scenes\": [\"SceneName\", ...]}");
        return {};
    }
    for (const json::Member& m : doc.members())
        if (m.key != "scenes") fail(m.line, "unknown key \"" + m.key + "\"");
    std::vector<std::string> names;
    for (const json::Value& v : *scenes) {
        if (!v.isString() || !Assets::IsSafeName(v.asString())) {
            fail(v.line(), "expected a scene name (letters, digits, ' ', '_', '-', '.')");
            return {};
        }
        if (std::find(names.begin(), names.end(), v.asString()) != names.end()) {
            fail(v.line(), "scene \"" + v.asString() + "\" is listed twice");
            return {};
        }
        names.push_back(v.asString());
    }
    return names;
}

}  // namespace

const std::vector<std::string>& BuildList::Scenes() {
    Cache& c = cache();
    if (c.generation != Assets::Generation()) {
        // Stored before reading and kept on failure, so a broken file is logged once instead of on
        // every lookup.
        c.generation = Assets::Generation();
        c.names = ReadList();
    }
    return c.names;
}

int BuildList::IndexOf(std::string_view name) {
    const auto& names = Scenes();
    auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : int(it - names.begin());
}

std::string BuildList::NameOf(int buildIndex) {
    const auto& names = Scenes();
    return buildIndex >= 0 && buildIndex < int(names.size()) ? names[std::size_t(buildIndex)] : std::string();
}

// Generation 0 differs from the count in Assets, which starts at 1, so the next Scenes() reads the
// file.
void BuildList::Reload() { cache().generation = 0; }

}  // namespace engine
