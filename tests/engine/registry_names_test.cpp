// The names every reflected type registers: scene files, saves, UI bindings, animation events
// and driver scripts reach types, fields and methods by these names, so the way types register
// may change but the names, bases and field types must stay byte for byte the same. The list
// covers the whole game and this program's own test types, as they stood when it was recorded.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/reflect/Codec.h"
#include "engine/reflect/TypeInfo.h"

using namespace engine;

namespace {

// One block per type, sorted by name: "Type : Base", then its own fields and methods in the
// order they were registered.
std::string RegistryText() {
    std::vector<const TypeInfo*> types = TypeRegistry::All();
    std::sort(types.begin(), types.end(), [](const TypeInfo* a, const TypeInfo* b) { return a->name < b->name; });
    std::ostringstream out;
    for (const TypeInfo* t : types) {
        out << t->name << " : " << (t->base ? t->base->name : "-") << "\n";
        for (const FieldInfo& f : t->fields) out << "  field " << f.name << " : " << f.codec->typeName << "\n";
        for (const MethodInfo& m : t->methods) out << "  method " << m.name << " (" << ArgKindName(m.arg) << ")\n";
    }
    return out.str();
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The recorded list, read back: each type's base and its own member lines.
struct Recorded {
    std::string base;
    std::vector<std::string> members;
};

std::map<std::string, Recorded> Parse(const std::string& text) {
    std::map<std::string, Recorded> types;
    Recorded* current = nullptr;
    for (const std::string& line : Lines(text)) {
        if (line.empty()) continue;
        if (line[0] != ' ') {
            const size_t colon = line.find(" : ");
            Recorded& r = types[line.substr(0, colon)];
            r.base = colon == std::string::npos ? "" : line.substr(colon + 3);
            current = &r;
        } else if (current) {
            current->members.push_back(line);
        }
    }
    return types;
}

}  // namespace

// Every recorded type keeps its name, its base and each of its fields (with their type) and
// methods: a new type or member is fine, a lost or renamed one would break the files that use it.
TEST(RegistryNames, KeepEveryRecordedName) {
    const std::string expectedPath = LONGSHOT_TEST_DIR "/engine/fixtures/registry_names.txt";
    const std::map<std::string, Recorded> recorded = Parse(ReadFile(expectedPath));
    ASSERT_FALSE(recorded.empty()) << "cannot read " << expectedPath;
    const std::string actual = RegistryText();
    const std::map<std::string, Recorded> now = Parse(actual);
    std::vector<std::string> lost;
    for (const auto& [name, want] : recorded) {
        const auto it = now.find(name);
        if (it == now.end()) {
            lost.push_back(name + ": no longer registered");
            continue;
        }
        if (it->second.base != want.base) lost.push_back(name + ": base " + want.base + " is now " + it->second.base);
        const std::vector<std::string>& have = it->second.members;
        for (const std::string& m : want.members)
            if (std::find(have.begin(), have.end(), m) == have.end()) lost.push_back(name + ":" + m + " is gone");
    }
    if (lost.empty()) return;
    // The whole list beside the test program, so an intended rename can be copied over the
    // recorded one (after the files that use the old name are moved on).
    const std::string actualPath = "registry_names.actual.txt";
    std::ofstream(actualPath, std::ios::binary) << actual;
    std::string report;
    for (const std::string& l : lost) report += "\n  " + l;
    ADD_FAILURE() << "names recorded in " << expectedPath << " changed:" << report << "\nthe whole list now is in "
                  << actualPath;
}

// Every component type reaches Object through its bases: a type whose base went missing would
// lose the fields, methods and type checks it inherits.
TEST(RegistryNames, EveryObjectTypeReachesObject) {
    const TypeInfo& object = Object::StaticType();
    for (const TypeInfo* t : TypeRegistry::All()) {
        if (!t->isObject) {
            EXPECT_EQ(t->base, nullptr) << t->name << " is a plain record";
            continue;
        }
        EXPECT_TRUE(t->IsA(object)) << t->name;
        if (t != &object) {
            EXPECT_NE(t->base, nullptr) << t->name;
        }
    }
}
