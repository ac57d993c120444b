// The names every reflected type registers: scene files, saves, UI bindings, animation events
// and driver scripts reach types, fields and methods by these names, so the way types register
// may change but the names, bases and field types must stay byte for byte the same. The list
// covers the whole game and this program's own test types.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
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

}  // namespace

TEST(RegistryNames, MatchTheRecordedList) {
    const std::string expectedPath = LONGSHOT_TEST_DIR "/engine/fixtures/registry_names.txt";
    const std::string expected = ReadFile(expectedPath);
    const std::string actual = RegistryText();
    if (actual == expected) return;

    // Name the first lines that differ, and leave the whole list beside the test program so
    // an intended change (a new type or field) can be copied over the recorded one.
    const std::string actualPath = "registry_names.actual.txt";
    std::ofstream(actualPath, std::ios::binary) << actual;
    std::vector<std::string> want = Lines(expected), got = Lines(actual);
    size_t i = 0;
    while (i < want.size() && i < got.size() && want[i] == got[i]) ++i;
    ADD_FAILURE() << "registered names differ from " << expectedPath << " at line " << i + 1 << ":\n  recorded: "
                  << (i < want.size() ? want[i] : "(end)") << "\n  now:      " << (i < got.size() ? got[i] : "(end)")
                  << "\nthe whole list now is in " << actualPath;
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
