// Scene switching through the frame loop: when it happens, in which order the old scene goes
// and the new one comes, background loads, reloads and the mistakes a game can make.
#include "SceneTest.h"

#include <algorithm>
#include <set>

#include "engine/loop/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Register.h"
#include "engine/scene/BuildList.h"

namespace scenetest {

// Loads a scene when told to, from inside a frame, and awaits background loads.
class Switcher : public engine::MonoBehaviour {
    LS_OBJECT(Switcher, engine::MonoBehaviour)
public:
    // The members are static so that a test can set a request and read the result without holding
    // the component, which may be destroyed by the very switch it asked for. They outlive each
    // test, so SetUp clears them.
    static inline std::string next;
    static inline std::vector<std::string> seen;
    static inline std::shared_ptr<engine::AsyncOperation> op;
    static inline bool awaited = false;

    void Update() override {
        // An empty name means no request is waiting, so the component can sit in a scene and do
        // nothing until a test fills in next.
        if (next.empty()) return;
        // std::exchange empties next in the same step as it hands the name over, so one request
        // leads to one LoadScene call and later frames do not ask again.
        engine::SceneManager::LoadScene(std::exchange(next, {}));
        // Still this scene until the frame ends.
        seen.push_back(engine::SceneManager::GetActiveScene().name);
    }
    // Suspends on the shared operation and, once resumed, stores what isDone said at that moment.
    // A routine resumed too early would therefore leave awaited false. The component running it
    // must outlive the switch, or there is nobody left to resume.
    engine::Routine AwaitLoad() {
        co_await op;
        awaited = op->isDone;
    }
};

LS_REGISTER(Switcher)
void Switcher::Reflect(engine::TypeBuilder<Switcher>&) {}

namespace {

using engine::GameObject;
using engine::SceneManager;

class SceneManagerTest : public SceneTest {
protected:
    // The base fixture is set up first, since the scene files and the build list are written on
    // top of it. The Switcher statics are cleared here because they keep their values from one
    // test to the next within the process.
    void SetUp() override {
        SceneTest::SetUp();
        Switcher::next.clear();
        Switcher::seen.clear();
        Switcher::op.reset();
        Switcher::awaited = false;
        // Only Menu carries a Switcher, so requests through Switcher::next work while Menu is the
        // active scene. Both objects have a recorder, which lets a test see the order in which
        // they go.
        WriteScene("Menu", R"({"objects": [
  {"name": "MenuRoot", "components": [{"type": "TestRecorder", "who": "menu"}, {"type": "Switcher"}]},
  {"name": "Keeper", "components": [{"type": "TestRecorder", "who": "keeper"}]}
]})");
        // Builds a scene of twelve objects, Part0 to Part11, each with a recorder of the matching
        // lower-case name. The comma goes in front of every entry but the first, so the array
        // stays valid JSON: i = 0 adds the Part0 object bare, i = 1 adds a comma and then Part1.
        std::string big = R"({"objects": [)";
        for (int i = 0; i < 12; ++i)
            big += (i ? "," : "") + std::string(R"({"name": "Part)") + std::to_string(i) +
                   R"(", "components": [{"type": "TestRecorder", "who": "part)" + std::to_string(i) + R"("}]})";
        WriteScene("Level", big + "]}");
        // This is well-formed JSON that names a component type nobody registered, so the load
        // fails while objects are being built and not while the text is parsed.
        WriteScene("Broken", R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})");
        // The order here fixes the build indices the tests rely on: Menu 0, Level 1, Broken 2.
        WriteBuildList({"Menu", "Level", "Broken"});
    }
};

TEST_F(SceneManagerTest, BuildListGivesIndicesAndNames) {
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 3);
    EXPECT_EQ(SceneManager::GetSceneNameByBuildIndex(1), "Level");
    // Index 3 is one past the end of a list of three, and -1 is below its start. Both give an
    // empty name, while an unknown name gives index -1.
    EXPECT_EQ(SceneManager::GetSceneNameByBuildIndex(3), "");
    EXPECT_EQ(SceneManager::GetSceneNameByBuildIndex(-1), "");
    EXPECT_EQ(SceneManager::GetBuildIndexByName("Broken"), 2);
    EXPECT_EQ(SceneManager::GetBuildIndexByName("Nope"), -1);
    ASSERT_TRUE(SceneManager::LoadSceneNow("Level"));
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Level");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
}

TEST_F(SceneManagerTest, ABrokenBuildListIsLoggedAndEmpty) {
    Write("scenes/build.json", "{\"scenes\": [\"Menu\",\n \"Menu\"]}");
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 0);
    EXPECT_TRUE(engine::Log::Contains("assets/scenes/build.json:2: scene \"Menu\" is listed twice")) << ErrorText();
    Write("scenes/build.json", "{\"scenes\": [\"../etc/passwd\"]}");
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 0);
}

TEST_F(SceneManagerTest, LoadSceneSwitchesAtTheEndOfTheFrameOldSceneGoingFirst) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Menu"));
    // A Ref turns false once its object is destroyed, so it can be tested after the switch where a
    // plain pointer would dangle. The other tests use it in the same way.
    engine::Ref<GameObject> menuRoot = GameObject::Find("MenuRoot");
    ASSERT_TRUE(menuRoot);
    Frames(1);
    // The scale is moved off its default so that the check for 1.0 after the switch proves a reset
    // and does not pass by chance.
    engine::Time::timeScale = 0.25f;
    // Drops the calls from loading Menu and its first frame, so the list holds only what happens
    // from the switching frame on.
    TestRecorder::calls.clear();

    Switcher::next = "Level";
    Frames(1);
    // The name was recorded right after LoadScene returned, so "Menu" shows that the call only
    // queued the switch. The single entry also shows that the request was made once.
    EXPECT_EQ(Switcher::seen, (std::vector<std::string>{"Menu"}));
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Level");
    EXPECT_FALSE(menuRoot);
    EXPECT_NE(GameObject::Find("Part3"), nullptr);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_EQ(engine::Time::timeSinceLevelLoad, 0.0f);
    // Everything of the old scene is gone before anything of the new one wakes.
    ASSERT_GE(TestRecorder::calls.size(), 4u);
    // Splits the record at the first call of the new scene. Everything in front of it must be the
    // old scene going: Keeper before MenuRoot, the reverse of their order in the file, and each
    // object through OnDisable and OnDestroy before the next one starts.
    const auto firstNew = std::find(TestRecorder::calls.begin(), TestRecorder::calls.end(), "part0:Awake");
    ASSERT_NE(firstNew, TestRecorder::calls.end());
    const std::vector<std::string> before(TestRecorder::calls.begin(), firstNew);
    EXPECT_EQ(before, (std::vector<std::string>{"keeper:OnDisable", "keeper:OnDestroy", "menu:OnDisable",
                                                "menu:OnDestroy"}));
    // An object is enabled straight after its own Awake; the scene does not wake all its parts
    // first and enable them afterwards.
    EXPECT_EQ(*(firstNew + 1), "part0:OnEnable");
    // The level clock stood at zero when the switching frame ended, so it takes one more frame to
    // move. By then the last of the twelve parts must have started, and exactly once.
    Frames(1);
    EXPECT_GT(engine::Time::timeSinceLevelLoad, 0.0f);
    EXPECT_EQ(std::count(TestRecorder::calls.begin(), TestRecorder::calls.end(), "part11:Start"), 1);
}

TEST_F(SceneManagerTest, DontDestroyOnLoadObjectsSurviveTheSwitch) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Menu"));
    engine::Ref<GameObject> keeper = GameObject::Find("Keeper");
    // Marked before the switch is requested, so that only MenuRoot still belongs to the scene that
    // goes.
    engine::Object::DontDestroyOnLoad(keeper.get());
    Frames(1);
    TestRecorder::calls.clear();
    SceneManager::LoadScene(1);
    Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Level");
    ASSERT_TRUE(keeper);
    EXPECT_TRUE(keeper->activeInHierarchy());
    // Find must give back the very same object, which rules out a copy that merely has the same
    // name.
    EXPECT_EQ(GameObject::Find("Keeper"), keeper.get());
    EXPECT_EQ(std::count(TestRecorder::calls.begin(), TestRecorder::calls.end(), "keeper:OnDestroy"), 0);
}

TEST_F(SceneManagerTest, ReloadGivesFreshObjects) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Menu"));
    engine::Ref<GameObject> old = GameObject::Find("MenuRoot");
    int loaded = 0;
    // The listener captures a local by reference, so it has to be removed before the test returns.
    // The scene it is handed must already be live.
    const int token = SceneManager::AddSceneLoaded([&](engine::Scene& s) {
        EXPECT_TRUE(s.live);
        ++loaded;
    });
    SceneManager::ReloadActiveScene();
    EXPECT_TRUE(old);  // not before the frame ends
    Frames(1);
    EXPECT_FALSE(old);
    GameObject* fresh = GameObject::Find("MenuRoot");
    ASSERT_NE(fresh, nullptr);
    // Compares ids and not addresses, because a new object may be given the memory of the freed
    // one. The Ref still knows its old id although its object is gone.
    EXPECT_NE(fresh->handleId(), old.id());
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Menu");
    EXPECT_EQ(loaded, 1);
    SceneManager::RemoveSceneLoaded(token);
    // Reloads again without the listener: the count staying at 1 proves that the token removed it.
    SceneManager::ReloadActiveScene();
    Frames(1);
    EXPECT_EQ(loaded, 1);
}

TEST_F(SceneManagerTest, InstallingTwiceSwitchesOnce) {
    // If each call hooked the switch into the frame loop again, one request could be carried out
    // twice. The second frame below gives a stray repeat the chance to show up in the count.
    SceneManager::Install();
    SceneManager::Install();
    int loaded = 0;
    const int token = SceneManager::AddSceneLoaded([&](engine::Scene&) { ++loaded; });
    SceneManager::LoadScene("Menu");
    Frames(2);
    EXPECT_EQ(loaded, 1);
    SceneManager::RemoveSceneLoaded(token);
}

TEST_F(SceneManagerTest, StartUpLoadsASceneFileOutsideTheBuildList) {
    WriteScene("Bench", R"({"objects": [{"name": "BenchRoot"}]})");
    // LoadSceneNow finds the file by its name alone, and the build index of -1 marks a scene that
    // is not in the list.
    ASSERT_TRUE(SceneManager::LoadSceneNow("Bench"));
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Bench");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, -1);
    EXPECT_TRUE(GameObject::Find("BenchRoot"));
    // The game's own switches still go by the build list only.
    engine::Log::ClearRing();
    SceneManager::LoadScene("Menu");
    Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Menu");
    // Bench was loaded a moment ago, but Menu is active now, so the name is refused again.
    // LoadScene accepts an unlisted scene only while that scene is the active one, as the next
    // test shows.
    SceneManager::LoadScene("Bench");
    Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Menu");
    EXPECT_TRUE(engine::Log::Contains("Scene 'Bench' couldn't be loaded because it has not been added"));
    // Unsafe names never reach the file system.
    EXPECT_FALSE(SceneManager::LoadSceneNow("../scenes/Bench"));
}

TEST_F(SceneManagerTest, ASceneStartedOutsideTheBuildListLoadsItselfAgain) {
    WriteScene("Bench", R"({"objects": [{"name": "BenchRoot"}]})");
    WriteScene("Other", R"({"objects": [{"name": "OtherRoot"}]})");
    ASSERT_TRUE(SceneManager::LoadSceneNow("Bench"));
    engine::Ref<GameObject> old = GameObject::Find("BenchRoot");
    for (int round = 0; round < 2; ++round) {
        // Round 0 asks by name and round 1 through the reload call. Both must replace the active
        // scene with a new copy although it has no build index.
        if (round == 0) SceneManager::LoadScene("Bench");
        else SceneManager::ReloadActiveScene();
        Frames(1);
        EXPECT_FALSE(old) << "round " << round;
        GameObject* fresh = GameObject::Find("BenchRoot");
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(SceneManager::GetActiveScene().name, "Bench");
        EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, -1);
        // Follows the newest copy, so the second round checks that the first round's object goes
        // too, and the check after the loop watches the last one.
        old = fresh;
    }
    // Another scene outside the list is still out of reach.
    engine::Log::ClearRing();
    SceneManager::LoadScene("Other");
    Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Bench");
    EXPECT_TRUE(old);
    EXPECT_TRUE(engine::Log::Contains("Scene 'Other' couldn't be loaded because it has not been added"));
}

TEST_F(SceneManagerTest, ALoadByNameReachesScenesOutsideTheBuildListAtTheEndOfTheFrame) {
    WriteScene("Bench", R"({"objects": [{"name": "BenchRoot"}]})");
    ASSERT_TRUE(SceneManager::LoadSceneNow("Menu"));
    engine::Ref<GameObject> menu = GameObject::Find("MenuRoot");
    struct Step {
        const char* name;
        const char* scene;  // active after the frame
        int buildIndex;
    };
    // The steps cover each kind of move: from the list to a file outside it, back into the list,
    // out again, from Bench to itself, and home to Menu.
    for (const Step& step : {Step{"Bench", "Bench", -1}, Step{"Level", "Level", 1}, Step{"Bench", "Bench", -1},
                             Step{"Bench", "Bench", -1}, Step{"Menu", "Menu", 0}}) {
        SCOPED_TRACE(step.name);
        const std::string before = SceneManager::GetActiveScene().name;
        SceneManager::LoadSceneByName(step.name);
        EXPECT_EQ(SceneManager::GetActiveScene().name, before);  // not before the frame ends
        Frames(1);
        EXPECT_EQ(SceneManager::GetActiveScene().name, step.scene);
        EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, step.buildIndex);
    }
    EXPECT_FALSE(menu);  // a fresh copy of the menu, not the first one
    // A later request of the frame wins, whichever way it was asked for.
    SceneManager::LoadSceneByName("Bench");
    // The two calls are tried in both orders, so neither way of asking can take precedence over
    // the other by its kind.
    SceneManager::LoadScene("Level");
    Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Level");
    SceneManager::LoadScene("Menu");
    SceneManager::LoadSceneByName("Bench");
    Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Bench");
    // No file, or a name that would leave the scenes folder: logged, and the scene stays.
    for (const char* name : {"Nowhere", "../scenes/Menu", ""}) {
        SCOPED_TRACE(name);
        engine::Log::ClearRing();
        SceneManager::LoadSceneByName(name);
        // Checked before a frame has run: a bad name is turned down in the call itself and leaves
        // no switch pending.
        EXPECT_FALSE(SceneManager::Busy());
        Frames(1);
        EXPECT_EQ(SceneManager::GetActiveScene().name, "Bench");
        EXPECT_TRUE(engine::Log::Contains("couldn't be loaded because it has not been added"));
    }
}

TEST_F(SceneManagerTest, UnknownScenesAreLoggedAndNothingChanges) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Menu"));
    engine::Ref<GameObject> root = GameObject::Find("MenuRoot");
    engine::Log::ClearRing();
    SceneManager::LoadScene("Nowhere");
    SceneManager::LoadScene(7);
    EXPECT_FALSE(SceneManager::LoadSceneNow("Nowhere"));
    // An unknown scene still yields an operation, so callers need no null check. It ends with
    // isDone set and progress below 1, and that progress is how a failure differs from a finished
    // load.
    auto op = SceneManager::LoadSceneAsync("Nowhere");
    Frames(2);
    EXPECT_TRUE(engine::Log::Contains(
        "Scene 'Nowhere' couldn't be loaded because it has not been added to the build settings"));
    EXPECT_TRUE(engine::Log::Contains("build index 7 couldn't be loaded"));
    ASSERT_NE(op, nullptr);
    EXPECT_TRUE(op->isDone);
    EXPECT_LT(op->progress, 1.0f);
    EXPECT_TRUE(root);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Menu");
}

TEST_F(SceneManagerTest, ASceneThatFailsToLoadLeavesTheCurrentOne) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Menu"));
    engine::Ref<GameObject> root = GameObject::Find("MenuRoot");
    // The count is compared after each failed load, so a half-built scene left behind in the world
    // would be noticed even though Menu stays active.
    const std::size_t scenes = engine::World::Get().scenes().size();
    SceneManager::LoadScene("Broken");
    Frames(1);
    EXPECT_TRUE(engine::Log::Contains("assets/scenes/Broken.json:1: unknown component type \"Nope\"")) << ErrorText();
    EXPECT_TRUE(root);
    EXPECT_TRUE(root->activeInHierarchy());
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Menu");
    EXPECT_EQ(engine::World::Get().scenes().size(), scenes);

    // The same failure by the background path, where it comes up during later frames and is
    // reported through the operation.
    auto op = SceneManager::LoadSceneAsync("Broken");
    Frames(4);
    EXPECT_TRUE(op->isDone);
    EXPECT_LT(op->progress, 1.0f);
    EXPECT_TRUE(root);
    EXPECT_EQ(engine::World::Get().scenes().size(), scenes);
}

TEST_F(SceneManagerTest, BackgroundLoadRisesHoldsAtNineTenthsAndSwitchesWhenAllowed) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Menu"));
    engine::Ref<GameObject> menuRoot = GameObject::Find("MenuRoot");
    // With three objects a frame the twelve parts of Level need at least four frames, which makes
    // the progress visible in steps. The setting is static, so it is put back to 200 once the loop
    // is over.
    SceneManager::asyncObjectsPerFrame = 3;
    auto op = SceneManager::LoadSceneAsync("Level");
    // Must be cleared before the first frame runs, or the load could go on to switch by itself as
    // soon as it is ready.
    op->allowSceneActivation = false;
    int completed = 0;
    op->completed = [&](engine::AsyncOperation& o) {
        EXPECT_EQ(&o, op.get());
        ++completed;
    };
    TestRecorder::calls.clear();
    std::vector<float> progress;
    // Twenty frames are far more than the load needs, so the later ones show that it holds: not
    // done, none of its objects to be found, and the old scene still there.
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        progress.push_back(op->progress);
        EXPECT_FALSE(op->isDone);
        EXPECT_EQ(GameObject::Find("Part0"), nullptr);  // built, but not live
        EXPECT_TRUE(menuRoot);
    }
    SceneManager::asyncObjectsPerFrame = 200;
    // Equal neighbours count as sorted, so progress may stand still but never fall.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // Several distinct steps on the way: the load was spread over frames.
    EXPECT_GE(std::set<float>(progress.begin(), progress.end()).size(), 5u);
    EXPECT_FLOAT_EQ(progress.back(), 0.9f);
    // This is entry 15 of 20. As the values are sorted and the last is 0.9 as well, progress stood
    // at 0.9 for at least the last five frames.
    EXPECT_FLOAT_EQ(progress[progress.size() - 5], 0.9f);
    EXPECT_LT(progress.front(), 0.9f);
    // rfind with position 0 matches only at the start, so this asks whether any call came from a
    // part. None may wake while the scene is held back.
    EXPECT_TRUE(std::none_of(TestRecorder::calls.begin(), TestRecorder::calls.end(),
                             [](const std::string& c) { return c.rfind("part", 0) == 0; }));
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Menu");

    op->allowSceneActivation = true;
    // A single frame after permission is enough for the switch, the final progress and the one
    // completed call.
    Frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Level");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    EXPECT_NE(GameObject::Find("Part11"), nullptr);
    EXPECT_FALSE(menuRoot);
    EXPECT_EQ(engine::World::Get().scenes().size(), 1u);
}

TEST_F(SceneManagerTest, ARoutineCanAwaitABackgroundLoad) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Menu"));
    // The awaiting script lives on past the switch.
    auto* waiter = new GameObject("Waiter");
    engine::Object::DontDestroyOnLoad(waiter);
    auto* s = waiter->AddComponent<Switcher>();
    Switcher::op = SceneManager::LoadSceneAsync("Level");
    s->StartCoroutine(s->AwaitLoad());
    Frames(1);
    // The load must not finish within the first frame, otherwise the routine would not have had to
    // wait.
    EXPECT_FALSE(Switcher::awaited);
    // Ends as soon as the routine has resumed. The limit of ten frames turns a load that never
    // finishes into a failed check and not an endless loop.
    for (int i = 0; i < 10 && !Switcher::awaited; ++i) Frames(1);
    EXPECT_TRUE(Switcher::awaited);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Level");
}

TEST_F(SceneManagerTest, AWorldResetDropsABackgroundLoad) {
    // Two objects a frame for three frames leave part of the twelve unbuilt, so the load is surely
    // still under way when the world is reset.
    SceneManager::asyncObjectsPerFrame = 2;
    auto op = SceneManager::LoadSceneAsync("Level");
    Frames(3);
    SceneManager::asyncObjectsPerFrame = 200;
    EXPECT_FALSE(op->isDone);
    engine::World::Reset();
    // The reset ends the operation as a failure, done but below full progress, so nobody holding
    // it waits for ever. The frames after it check that the dropped scene does not come up late.
    EXPECT_TRUE(op->isDone);
    EXPECT_LT(op->progress, 1.0f);
    Frames(3);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Untitled");
    EXPECT_FALSE(SceneManager::Busy());
}

// Every scene the game ships loads without an error line.
TEST(ShippedScenes, EveryBuildListSceneLoadsCleanly) {
    // There is no fixture here, so the test resets the engine itself, before and after, to keep
    // its state from reaching other tests.
    engine::ResetEngineState();
    engine::Assets::SetRoot("");
    engine::SceneManager::Install();
    const int count = engine::SceneManager::sceneCountInBuildSettings();
    // With an empty list the loop below would check nothing and the test would pass, hence the
    // stop.
    ASSERT_GT(count, 0);
    EXPECT_EQ(engine::BuildList::NameOf(0), "SplashScreen");
    for (int i = 0; i < count; ++i) {
        const std::string name = engine::SceneManager::GetSceneNameByBuildIndex(i);
        SCOPED_TRACE(name);
        engine::Log::ClearRing();
        // The level selection stores the mode before it starts a City or Forest level.
        engine::PlayerPrefs::SetInt("Mode", name == "ForestModeGamePlay" ? 1 : 0);
        EXPECT_TRUE(engine::SceneManager::LoadSceneNow(name));
        // Thirty frames make half a second of play, so errors logged by the first updates count as
        // well as those from loading.
        for (int f = 0; f < 30; ++f) engine::World::Get().Frame(1.0 / 60.0);
        EXPECT_EQ(engine::Log::ErrorCount(), 0u);
    }
    engine::ResetEngineState();
}

}  // namespace
}  // namespace scenetest
