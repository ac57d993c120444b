// What the program does when the system sends the app away, short of memory, or ends it: the
// store and the progress record are on disk at once, read back from the files themselves.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <optional>
#include <sstream>

#include "ProgramFixture.h"
#include "app/App.h"
#include "core/SaveData.h"
#include "core/SaveLoad.h"
#include "engine/anim/AnimationClip.h"
#include "engine/audio/AudioClip.h"
#include "engine/platform/AppFocus.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/Log.h"
#include "engine/render/Font.h"

using namespace engine;
using Event = AppLifecycle::Event;

namespace {

// The int under `key` as the store file holds it, read past the program's own store.
std::optional<long long> StoredInt(const std::string& dbPath, const std::string& key) {
    sqlite3* db = nullptr;
    std::optional<long long> value;
    if (sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?", -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW) value = sqlite3_column_int64(st, 0);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return value;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class LifecycleTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        app::Options o;
        o.headless = true;
        o.dataDir = dir.path;
        program = std::make_unique<app::App>(o);
        std::string error;
        ASSERT_TRUE(program->Start(error)) << error;
        program->Step();
    }
    void TearDown() override {
        program->Shutdown();
        SaveData::Instance.reset();
        ProgramTest::TearDown();
    }
    // A change to the store and to the progress record, neither yet on disk (no frame ended).
    void ChangeInMemory() {
        SaveData::Replace(SaveData(1, 0));
        SaveLoad::SaveProgress();
        SaveData::Instance->Level = 6;
        SaveData::Instance->Coins = 40;
        PlayerPrefs::SetInt("Unsaved", 9);
    }
    bool ProgressOnDiskIs(int level, int coins) {
        SaveData expected(level, coins);
        expected.hashOfSaveData = SaveLoad::HashGenerator(SaveLoad::ToJSON(SaveData(level, coins)));
        return ReadText(SaveLoad::ProgressPath()) == SaveLoad::ToJSON(expected);
    }
    std::unique_ptr<app::App> program;
};

TEST_F(LifecycleTest, EachEventCommitsTheStoreAndProgressOrLeavesThemToTheFrame) {
    struct Case {
        const char* name;
        std::vector<Event> events;
        bool committed;
        bool quits;
    };
    const Case cases[] = {
        {"background", {Event::Background}, true, false},
        {"low memory", {Event::LowMemory}, true, false},
        {"terminate", {Event::Terminate}, true, true},
        {"foreground alone", {Event::Foreground}, false, false},
        // SDL sends "will" and "did": the second background is not heard, so only the first commits.
        {"background twice", {Event::Background, Event::Background}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppLifecycle::Apply(Event::Foreground);
        ChangeInMemory();
        ASSERT_FALSE(StoredInt(dir.File("prefs.db"), "Unsaved"));
        ASSERT_TRUE(ProgressOnDiskIs(1, 0));
        for (Event e : c.events) AppLifecycle::Apply(e);
        EXPECT_EQ(StoredInt(dir.File("prefs.db"), "Unsaved"), c.committed ? std::optional<long long>(9) : std::nullopt);
        EXPECT_EQ(ProgressOnDiskIs(6, 40), c.committed) << ReadText(SaveLoad::ProgressPath());
        EXPECT_EQ(Platform::QuitRequested(), c.quits);
        Platform::ClearQuitRequest();
        PlayerPrefs::DeleteKey("Unsaved");
        PlayerPrefs::Save();
    }
}

TEST_F(LifecycleTest, TheBackgroundHoldsTheSoundUntilTheAppIsInFrontAgain) {
    AppLifecycle::Apply(Event::Background);
    EXPECT_TRUE(AppFocus::InBackground());
    EXPECT_TRUE(Log::Contains("Sound held while the window is in the background"));
    // The window's own focus coming and going does not bring a suspended app back.
    AppFocus::Apply(AppFocus::Change::FocusLost);
    AppFocus::Apply(AppFocus::Change::FocusGained);
    EXPECT_TRUE(AppFocus::InBackground());
    AppLifecycle::Apply(Event::Foreground);
    EXPECT_FALSE(AppFocus::InBackground());
    EXPECT_TRUE(Log::Contains("Sound back with the window"));
}

TEST_F(LifecycleTest, LowMemoryDropsWhatLoadsAgainAndKeepsWhatIsHeld) {
    ASSERT_NE(Fonts::Line("", 20, FontStyle::Normal, "Low memory", Color::white), nullptr);
    ASSERT_GT(Fonts::cachedLines(), 0u);
    // Nobody keeps these: only the caches hold them.
    const std::weak_ptr<AudioClip> unheldSound = AudioClip::Load("coin");
    const std::weak_ptr<AnimationClip> unheldAnim = AnimationClip::Load("CityChairTip");
    ASSERT_FALSE(unheldSound.expired());
    ASSERT_FALSE(unheldAnim.expired());
    // A source still playing this one keeps it.
    const std::shared_ptr<AudioClip> heldSound = AudioClip::Load("bolt");

    AppLifecycle::Apply(Event::LowMemory);
    EXPECT_EQ(Fonts::cachedLines(), 0u);
    EXPECT_NE(Fonts::Line("", 20, FontStyle::Normal, "Low memory", Color::white), nullptr);  // drawn again
    EXPECT_TRUE(unheldSound.expired());
    EXPECT_TRUE(unheldAnim.expired());
    EXPECT_EQ(AudioClip::Load("bolt"), heldSound);  // the same clip, not a second copy
    EXPECT_GT(AudioClip::Load("coin")->length, 0.0f);  // loads again
    EXPECT_TRUE(Log::Contains("Low memory: dropped"));
    EXPECT_TRUE(Log::Contains("Store and progress committed (low memory)"));
    // The mission keeps running: low memory is not a leave.
    EXPECT_FALSE(AppFocus::InBackground());
}

TEST(AppLifecycleEvents, SdlApplicationEventsAndNothingElse) {
    const std::pair<uint32_t, std::optional<Event>> cases[] = {
        {SDL_APP_WILLENTERBACKGROUND, Event::Background}, {SDL_APP_DIDENTERBACKGROUND, Event::Background},
        {SDL_APP_WILLENTERFOREGROUND, Event::Foreground}, {SDL_APP_DIDENTERFOREGROUND, Event::Foreground},
        {SDL_APP_LOWMEMORY, Event::LowMemory},            {SDL_APP_TERMINATING, Event::Terminate},
        {SDL_QUIT, std::nullopt},                         {SDL_WINDOWEVENT, std::nullopt},
        {SDL_KEYDOWN, std::nullopt},
    };
    for (const auto& [type, event] : cases) EXPECT_EQ(AppLifecycle::OfSdlEvent(type), event) << type;
}

}  // namespace
