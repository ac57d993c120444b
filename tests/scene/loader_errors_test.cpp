// Broken scene files: each fails the load with a message naming file, line and what is wrong,
// and leaves the world exactly as it was.
#include "SceneTest.h"

#include "engine/scene/Prefabs.h"
#include "engine/scene/SceneLoader.h"

namespace scenetest {
namespace {

using engine::SceneFiles::Load;

// One row of the table: a scene text that must not load and the single error it has to produce.
// The rows are filled by position, so a new field belongs at the end with a default, or every row
// has to change.
struct BrokenCase {
    // Names the row in the failure trace and, with other characters turned into '_', in the test
    // name. Two labels must still differ after that replacement, because gtest rejects duplicate
    // parameter names.
    const char* label;
    const char* text;
    int line;
    // Searched for anywhere in the message, so it may leave out the beginning or the end, but it
    // must come from the same log entry that carries the file and line.
    const char* fragment;
    // Pairs of prefab name and JSON text, written out before the scene is loaded. Rows about a
    // missing prefab, such as "Ghost", leave this empty on purpose: the name must have no file
    // behind it.
    std::vector<std::pair<const char*, const char*>> prefabs = {};
};

// Built on the first call and kept for the rest of the run, so the range, the naming function and
// the test body index the same rows, and the test can hold a reference to one. Rows with prefabs
// test faults that only appear when a scene meets a template: a cycle, a missing override path, or
// a bad field on an instance.
const std::vector<BrokenCase>& Cases() {
    static const std::vector<BrokenCase> cases = {
        {"syntax", R"({"objects": [
  {"name": "A"}
  {"name": "B"}
]})",
         3, "expected ',' or ']'"},
        {"not a scene", R"([1, 2])", 1, "expected a scene"},
        {"unknown top-level key", R"({"objects": [],
 "fog": true})",
         2, "unknown key \"fog\" in a scene"},
        {"unknown object key", R"({"objects": [
  {"name": "A",
   "colour": 1}
]})",
         3, "unknown key \"colour\" in an object"},
        {"unknown component type", R"({"objects": [
  {"name": "A",
   "components": [{"type": "NoSuchThing"}]}
]})",
         3, "unknown component type \"NoSuchThing\""},
        {"record is not a component", R"({"objects": [
  {"name": "A", "components": [
    {"type": "TestWaypoint"}]}
]})",
         3, "\"TestWaypoint\" is not a component type"},
        {"game object is not a component", R"({"objects": [
  {"name": "A", "components": [{"type": "GameObject"}]}
]})",
         2, "\"GameObject\" is not a component type"},
        {"transform as a component", R"({"objects": [
  {"name": "A", "components": [{"type": "Transform"}]}
]})",
         2, "Transform is the object's transform"},
        {"abstract component", R"({"objects": [
  {"name": "A", "components": [{"type": "TestAbstract"}]}
]})",
         2, "TestAbstract is abstract"},
        {"disabling a non-behaviour", R"({"objects": [
  {"name": "A", "components": [{"type": "TestMarker",
     "enabled": false}]}
]})",
         3, "TestMarker cannot be disabled"},
        {"unknown field", R"({"objects": [
  {"name": "A", "components": [
    {"type": "TestMover",
     "sped": 3}]}
]})",
         4, "unknown field \"sped\" of TestMover"},
        {"wrong value type", R"({"objects": [
  {"name": "A", "components": [
    {"type": "TestMover", "speed": 1,

     "count": 2.5}]}
]})",
         5, "field \"count\" of TestMover: expected a whole number"},
        {"string for a number", R"({"objects": [
  {"name": "A", "components": [{"type": "TestMover", "speed": "fast"}]}
]})",
         2, "field \"speed\" of TestMover: expected a number"},
        {"short vector in a record", R"({"objects": [
  {"name": "A", "components": [{"type": "TestMover", "waypoints": [
    {"pos": [1, 2, 3]},
    {"pos": [1, 2]}]}]}
]})",
         4, "field \"waypoints\" of TestMover: expected a list of 3 numbers"},
        {"unknown field of a record", R"({"objects": [
  {"name": "A", "components": [{"type": "TestMover", "waypoints": [
    {"pause": 2}]}]}
]})",
         3, "field \"waypoints\" of TestMover: unknown field \"pause\" of TestWaypoint"},
        {"unknown enum name", R"({"objects": [
  {"name": "A", "components": [{"type": "TestMover", "mode": "Run"}]}
]})",
         2, "field \"mode\" of TestMover: unknown value \"Run\""},
        {"bad transform value", R"({"objects": [
  {"name": "A", "transform": {
     "localPosition": [0, 1, "x"]}}
]})",
         3, "field \"localPosition\" of Transform: expected a number"},
        {"unknown transform field", R"({"objects": [
  {"name": "A", "transform": {"position": [0, 1, 2]}}
]})",
         2, "unknown field \"position\" of Transform"},
        {"bad reference value", R"({"objects": [
  {"name": "A", "components": [{"type": "TestMover",
    "target": 5}]}
]})",
         3, "field \"target\" of TestMover: expected a reference"},
        {"unknown event method", R"({"objects": [
  {"id": "a", "name": "A", "components": [{"type": "TestMover", "onHit": [
    {"target": "a", "component": "TestMover", "method": "Miss"}]}]}
]})",
         3, "field \"onHit\" of TestMover: TestMover has no method \"Miss\""},
        {"unknown layer name", R"({"objects": [
  {"name": "A", "layer": "Nope"}
]})",
         2, "unknown layer \"Nope\""},
        {"layer out of range", R"({"objects": [
  {"name": "A", "layer": 32}
]})",
         2, "a layer is 0 to 31"},
        {"inactive as text", R"({"objects": [
  {"name": "A", "active": "no"}
]})",
         2, "field \"active\": expected true or false"},
        {"children not a list", R"({"objects": [
  {"name": "A", "children": {"name": "B"}}
]})",
         2, "field \"children\": expected a list of objects"},
        {"duplicate id", R"({"objects": [
  {"id": "a", "name": "A"},
  {"name": "B", "children": [
    {"id": "a", "name": "C"}]}
]})",
         4, "duplicate id \"a\" (first on line 2)"},
        {"id with a slash", R"({"objects": [
  {"id": "a/b", "name": "A"}
]})",
         2, "an id cannot contain '/'"},
        {"unknown prefab", R"({"objects": [
  {"name": "A"},
  {"prefab": "Ghost"}
]})",
         3, "unknown prefab \"Ghost\""},
        {"prefab name leaving the folder", R"({"objects": [
  {"prefab": "../scenes/build"}
]})",
         2, "\"../scenes/build\" is not a prefab name"},
        {"prefab cycle", R"({"objects": [
  {"prefab": "CycleA"}
]})",
         2, "prefab \"CycleA\" could not be loaded",
         {{"CycleA", R"({"name": "A", "children": [{"prefab": "CycleB"}]})"},
          {"CycleB", R"({"name": "B", "children": [{"prefab": "CycleA"}]})"}}},
        {"override of a missing child", R"({"objects": [
  {"prefab": "Crate", "overrides": {
     "Lid": {"active": false},
     "Lid/Nope": {"active": false}}}
]})",
         4, "prefab \"Crate\" has no child \"Lid/Nope\"",
         {{"Crate", R"({"name": "Crate", "children": [{"name": "Lid"}]})"}}},
        {"unknown key in an override", R"({"objects": [
  {"prefab": "Crate", "overrides": {"Lid": {
     "prefab": "Crate"}}}
]})",
         3, "unknown key \"prefab\" in an override",
         {{"Crate", R"({"name": "Crate", "children": [{"name": "Lid"}]})"}}},
        {"unknown field in an instance component", R"({"objects": [
  {"prefab": "Crate", "components": [{"type": "TestMarker",
     "weight": 3}]}
]})",
         3, "unknown field \"weight\" of TestMarker",
         {{"Crate", R"({"name": "Crate", "components": [{"type": "TestMarker", "value": 1}]})"}}},
        {"reference to a missing prefab", R"({"objects": [
  {"name": "A", "components": [{"type": "TestMover",
    "target": {"prefab": "Nothing"}}]}
]})",
         3, "field \"target\" of TestMover: unknown prefab \"Nothing\""},
    };
    return cases;
}

// The parameter is an index into Cases() and not the row itself, so a row can be added without
// touching this class.
class BrokenSceneTest : public SceneTest, public ::testing::WithParamInterface<std::size_t> {};

// Runs one row in three stages: write the files and load the templates, note the state of the
// world, then load the scene and compare. The order matters, because loading a template itself
// adds objects and may log errors, and neither may count against the scene load.
TEST_P(BrokenSceneTest, FailsNamingFileAndLineAndLeavesTheWorldAlone) {
    const BrokenCase& c = Cases()[GetParam()];
    SCOPED_TRACE(c.label);
    // The files have to exist before the lookups below, and all of them at once, since one prefab
    // may name another, as CycleA and CycleB do.
    for (const auto& [name, text] : c.prefabs) WritePrefab(name, text);
    WriteScene("Broken", c.text);
    // Templates the file may use are loaded first, so that what is left afterwards can be
    // compared with what was there.
    for (const auto& [name, text] : c.prefabs) {
        // Neither the result nor the text is checked. In the cycle row CycleA cannot load, and
        // that is what the row needs, not a failure of the test.
        std::string problem;
        engine::Prefabs::Find(name, problem);
    }
    // Drops what the template loads logged, so a message found later can only come from loading
    // the scene.
    engine::Log::ClearRing();

    auto& world = engine::World::Get();
    engine::Scene* active = world.activeScene();
    // A copy, since auto drops any reference. A reference to the world's own list would change
    // along with it, and the comparison at the end would prove nothing.
    const auto scenesBefore = world.scenes();
    const std::size_t handlesBefore = engine::HandleTable::LiveCount();

    // The first path is where the file really is, in the test directory; the second is the name
    // that messages must show. The check below looks for the second one.
    engine::Scene* scene = Load(dir.File("scenes/Broken.json"), "assets/scenes/Broken.json", "Broken");

    EXPECT_EQ(scene, nullptr);
    const std::string expected = "assets/scenes/Broken.json:" + std::to_string(c.line) + ": ";
    bool found = false;
    // rfind with position 0 tests for a prefix. Place and fragment must match in one entry, while
    // further errors in the log do not fail the row.
    for (const std::string& e : Errors())
        if (e.rfind(expected, 0) == 0 && e.find(c.fragment) != std::string::npos) found = true;
    EXPECT_TRUE(found) << "wanted " << expected << "..." << c.fragment << "\ngot:\n" << ErrorText();
    EXPECT_EQ(world.activeScene(), active);
    EXPECT_EQ(world.scenes(), scenesBefore);
    // Catches what the scene list cannot show: an object or component that was built before the
    // error and not destroyed again, even if no scene holds it any more.
    EXPECT_EQ(engine::HandleTable::LiveCount(), handlesBefore);
}

// Range leaves out its end, so the indices run from 0 to size - 1 and a new row is picked up
// without a change here.
INSTANTIATE_TEST_SUITE_P(Table, BrokenSceneTest, ::testing::Range<std::size_t>(0, Cases().size()),
                         [](const auto& info) {
                             // gtest accepts only letters, digits and underscores in a parameter
                             // name. "layer out of range" becomes "layer_out_of_range", which can
                             // then be used in a test filter.
                             std::string name = Cases()[info.param].label;
                             // isalnum is undefined for negative values other than EOF, and a
                             // plain char may be negative, hence the cast to unsigned char.
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

TEST_F(SceneTest, EveryErrorOfAFileIsReported) {
    WriteScene("Many", R"({"objects": [
  {"name": "A", "components": [
    {"type": "Nope"},
    {"type": "TestMover", "speed": "fast",
     "sped": 1,
     "target": "ghost"}]},
  {"name": "B", "layer": "Nope"}
]})");
    EXPECT_EQ(Load(dir.File("scenes/Many.json"), "assets/scenes/Many.json", "Many"), nullptr);
    const std::string all = ErrorText();
    // Each message is searched for separately, so the test fixes the line and wording of every
    // error but not the order in which they are logged.
    EXPECT_NE(all.find("assets/scenes/Many.json:3: unknown component type \"Nope\""), std::string::npos) << all;
    EXPECT_NE(all.find("assets/scenes/Many.json:4: field \"speed\" of TestMover: expected a number"), std::string::npos) << all;
    EXPECT_NE(all.find("assets/scenes/Many.json:5: unknown field \"sped\" of TestMover"), std::string::npos) << all;
    // An unknown id alone does not fail a load; here the other errors do, and the reference is
    // still reported beside them.
    EXPECT_NE(all.find("assets/scenes/Many.json:6: field \"target\" of TestMover: no object with id \"ghost\""), std::string::npos) << all;
    EXPECT_NE(all.find("assets/scenes/Many.json:7: field \"layer\": unknown layer \"Nope\""), std::string::npos) << all;
}

// With no text there is no line to name, so the message goes straight from the file name to the
// reason. The scene count shows that the failed load left no empty scene behind.
TEST_F(SceneTest, AMissingFileIsAnErrorNamingIt) {
    EXPECT_EQ(Load(dir.File("scenes/Gone.json"), "assets/scenes/Gone.json", "Gone"), nullptr);
    EXPECT_TRUE(engine::Log::Contains("assets/scenes/Gone.json: cannot read file")) << ErrorText();
    EXPECT_EQ(engine::World::Get().scenes().size(), 1u);
}

TEST_F(SceneTest, TheCycleIsNamedInThePrefabThatClosesIt) {
    WritePrefab("CycleA", R"({"name": "A", "children": [{"prefab": "CycleB"}]})");
    WritePrefab("CycleB", R"({"name": "B",
  "children": [{"prefab": "CycleA"}]})");
    EXPECT_EQ(engine::Prefabs::Get("CycleA"), nullptr);
    const std::string all = ErrorText();
    EXPECT_NE(all.find("assets/prefabs/CycleB.json:2: prefab \"CycleA\" contains itself (CycleA -> CycleB -> CycleA)"),
              std::string::npos)
        << all;
    EXPECT_NE(all.find("assets/prefabs/CycleA.json:1: prefab \"CycleB\" could not be loaded"), std::string::npos) << all;
    // Neither half of the cycle stays behind as a template.
    EXPECT_TRUE(engine::World::Get().templateScene()->roots.empty());
}

// Covers a build in which nothing has registered RectTransform: a "rect" key must then be an error
// at its own line, 3, and not be ignored.
TEST_F(SceneTest, UiObjectsNeedTheRectTransformType) {
    // GTEST_SKIP returns from the test body, so the load below is not tried when the type exists
    // and the expected error could not occur.
    if (engine::TypeRegistry::Find("RectTransform")) GTEST_SKIP() << "the UI module registers RectTransform";
    WriteScene("Ui", R"({"objects": [
  {"name": "Canvas",
   "rect": {}}
]})");
    EXPECT_EQ(Load(dir.File("scenes/Ui.json"), "assets/scenes/Ui.json", "Ui"), nullptr);
    EXPECT_TRUE(engine::Log::Contains("assets/scenes/Ui.json:3: \"rect\" needs the RectTransform type")) << ErrorText();
}

}  // namespace
}  // namespace scenetest
