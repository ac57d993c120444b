/*
 * Turns a small JSON file into three link strings and opens one on request. Load supplies the path
 * and display name to LoadFile, which checks the table of expected fields one by one and then
 * looks for keys outside that table. A bad file gives an object with all links empty, while a bad
 * field costs only its own link. Open is the other half and accepts such an empty string.
 */
#include "menus/MenuLinks.h"

#include "engine/core/Json.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Assets.h"

using namespace engine;

namespace {

constexpr const char* kFile = "config/links.json";

// Pairs a JSON key with the member it fills, so one loop handles each link and a new link needs
// just a member and a row here.
struct Field {
    const char* name;
    std::string MenuLinks::*member;
};
constexpr Field kFields[] = {
    {"store", &MenuLinks::store},
    {"publisher", &MenuLinks::publisher},
    {"privacy", &MenuLinks::privacy},
};

void Complain(const std::string& file, int line, std::string_view field, std::string_view why) {
    Log::Error(file + ":" + std::to_string(line) + ": field '" + std::string(field) + "': " + std::string(why));
}

}  // namespace

MenuLinks MenuLinks::Load() { return LoadFile(Assets::Path(kFile), Assets::DisplayName(kFile)); }

MenuLinks MenuLinks::LoadFile(const std::string& path, const std::string& displayName) {
    MenuLinks links;
    json::Value doc;
    json::ParseError error;
    if (!json::ParseFile(path, doc, error)) {
        Log::Error(displayName + ":" + std::to_string(error.line) + ": " + error.message);
        return links;
    }
    // Valid JSON can still be an array or a plain value, which has no fields to look up.
    if (!doc.isObject()) {
        Log::Error(displayName + ":" + std::to_string(doc.line()) + ": the links file must be an object");
        return links;
    }
    for (const Field& f : kFields) {
        const json::Value* value = doc.find(f.name);
        if (!value) {
            Complain(displayName, doc.line(), f.name, "missing");
            continue;
        }
        if (!value->isString()) {
            Complain(displayName, value->line(), f.name, std::string("expected a string, found ") + json::TypeName(value->type()));
            continue;
        }
        // Runs after the type check because asString needs a string; an empty problem text means
        // the link is accepted.
        if (const std::string problem = Platform::LinkProblem(value->asString()); !problem.empty()) {
            Complain(displayName, value->line(), f.name, problem);
            continue;
        }
        links.*f.member = value->asString();
    }
    // A misspelt key such as "stroe" is reported twice: "store" as missing above, and the stray
    // key here.
    for (const json::Member& m : doc.members()) {
        bool known = false;
        for (const Field& f : kFields) known = known || m.key == f.name;
        if (!known) Log::Warning(displayName + ":" + std::to_string(m.line) + ": unknown field '" + m.key + "' ignored");
    }
    return links;
}

void MenuLinks::Open(const std::string& link, std::string_view what) {
    if (link.empty()) {
        Log::Warning("No " + std::string(what) + " link is configured; nothing to open");
        return;
    }
    Platform::OpenURL(link);
}
