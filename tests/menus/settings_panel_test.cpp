// The settings panel: its controls show the settings in effect and change them; the progress
// buttons work on one file in the data directory and say what happened; the controls' part
// of the panel is reached only when it is there.
#include <gtest/gtest.h>

#include <fstream>

#include "MenuFixture.h"
#include "core/GameSettings.h"
#include "core/SaveData.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "menus/SettingControl.h"
#include "menus/SettingsPanel.h"

namespace menutest {

using namespace engine;

namespace {

// Builds a small settings panel by hand, with one slider and one toggle bound to settings by name,
// and checks it against the stored values. A test first sets what should be in effect, then calls
// Open(), then calls the controls' or the panel's methods directly and reads the outcome from the
// labels, GameSettings, PlayerPrefs and SaveData. The settings outlive a single panel, so they are
// reset on both sides of a test.
class SettingsPanelTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        GameSettings::ResetAll();
        NewScene("MainMenu");
        panelObject = Rect("Settings Panel", canvas, 0, 0, 1280, 720);
        // Hidden while it is being built, so that a test can still change a setting, or misname a
        // control, before Open() shows the panel for the first time.
        panelObject->SetActive(false);
        panel = panelObject->AddComponent<SettingsPanel>();
        messageText = Rect("Message", panelObject, 0, 0, 400, 40)->AddComponent<Text>();
        panel->message = messageText;
        controlsButton = MakeButton("Controls", panelObject)->gameObject;
        panel->controlsButton = controlsButton;

        GameObject* row = Rect("Music Volume", panelObject, 0, 100, 400, 40);
        music = Rect("Slider", row, 200, 0, 190, 24)->AddComponent<Slider>();
        musicControl = music->gameObject->AddComponent<SettingControl>();
        musicControl->setting = "MusicVolume";
        musicControl->format = "percent";
        musicControl->readout = Rect("Value", row, 400, 0)->AddComponent<Text>();
        invert = Rect("Toggle", row, 0, 50)->AddComponent<Toggle>();
        invertControl = invert->gameObject->AddComponent<SettingControl>();
        invertControl->setting = "InvertY";
        invertControl->format = "onoff";
        invertControl->readout = Rect("Value", row, 100, 50)->AddComponent<Text>();
        Go();
    }
    void TearDown() override {
        // Reset on the way out as well, so that a test of another fixture does not start with the
        // values left here.
        GameSettings::ResetAll();
        MenuTest::TearDown();
    }
    void Open() {
        panelObject->SetActive(true);
        // The frame gives whatever refreshes once a frame its turn before the test looks.
        Frames(1);
    }

    GameObject* panelObject = nullptr;
    SettingsPanel* panel = nullptr;
    Text* messageText = nullptr;
    GameObject* controlsButton = nullptr;
    Slider* music = nullptr;
    SettingControl* musicControl = nullptr;
    Toggle* invert = nullptr;
    SettingControl* invertControl = nullptr;
};

}  // namespace

TEST_F(SettingsPanelTest, ControlsShowTheSettingsInEffectAndChangeThemAtOnce) {
    GameSettings::Set(GameSettings::Id::MusicVolume, 0.3f);
    Open();
    EXPECT_FLOAT_EQ(music->value(), 0.3f);
    EXPECT_EQ(musicControl->readout->text, "30%");
    EXPECT_EQ(invertControl->readout->text, "OFF");
    // SetUp() adds no call to the slider's event, so the test hands the control its new value
    // itself.
    musicControl->Changed(0.8f);
    EXPECT_FLOAT_EQ(GameSettings::Get(GameSettings::Id::MusicVolume), 0.8f);
    EXPECT_EQ(musicControl->readout->text, "80%");
    invertControl->Switched(true);
    EXPECT_TRUE(GameSettings::On(GameSettings::Id::InvertY));
    // Nobody touched the toggle, only the control: Switched() has to bring its own toggle into
    // line with the stored value.
    EXPECT_TRUE(invert->isOn());
    // A change made elsewhere (F5, an import) shows at the next frame.
    GameSettings::Set(GameSettings::Id::InvertY, 0.0f);
    Frames(1);
    EXPECT_FALSE(invert->isOn());
    EXPECT_EQ(invertControl->readout->text, "OFF");
    // DEFAULTS: everything back at once.
    panel->ResetSettings();
    // No frame runs after the reset, so the readouts must be renewed within that call. The default
    // volume is 1.0, shown as 100%.
    EXPECT_EQ(musicControl->readout->text, "100%");
    EXPECT_EQ(messageText->text, "Every setting is back to its default");
}

TEST_F(SettingsPanelTest, AControlNamingNoSettingIsLoggedOnceAndChangesNothing) {
    musicControl->setting = "MusicVolumme";
    Open();
    // With the frame in Open() the wrong name is met over four frames, yet the log may hold one
    // line only.
    Frames(3);
    musicControl->Changed(0.1f);
    // 1.0 is the default left by ResetAll(); the 0.1 must not land on the setting with the similar
    // name.
    EXPECT_FLOAT_EQ(GameSettings::Get(GameSettings::Id::MusicVolume), 1.0f);
    int lines = 0;
    // Each comparison is a bool added as 0 or 1, so this counts log lines and not occurrences.
    for (const LogLine& l : Log::Recent()) lines += l.text.find("no setting \"MusicVolumme\"") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(SettingsPanelTest, TheControlsPartIsReachedOnlyWhenItIsThere) {
    Open();
    EXPECT_FALSE(controlsButton->activeSelf()) << "no controls' part: no button";
    panel->ShowControls();  // harmless without it
    // Closed before the part is added, so that the next Open() is a fresh opening that can find
    // it.
    panelObject->SetActive(false);
    GameObject* controls = Rect("ControlsSettings", panelObject, 0, 0);
    // The part stays inactive, so the button must appear because the part exists, not because it
    // is showing.
    controls->SetActive(false);
    Open();
    EXPECT_TRUE(controlsButton->activeSelf());
    panel->ShowControls();
    EXPECT_TRUE(controls->activeSelf());
}

TEST_F(SettingsPanelTest, ProgressGoesOutAndComesBackThroughOneFileAndARefusalSaysWhy) {
    StoreProgress(7);
    PlayerPrefs::SetInt("Unlocked", 4);
    GameSettings::Set(GameSettings::Id::LookSensitivity, 2.0f);
    Open();
    panel->ExportProgress();
    EXPECT_EQ(messageText->text, "Progress saved to longshot-progress.txt");
    const std::string file = Platform::DataPath(SettingsPanel::kProgressFile);
    EXPECT_TRUE(std::ifstream(file).good());

    // Both values move away from the exported ones, so a restore can be told from doing nothing: 4
    // becomes 1 and must return to 4, 2.0 becomes 0.5 and must return to 2.0.
    PlayerPrefs::SetInt("Unlocked", 1);
    GameSettings::Set(GameSettings::Id::LookSensitivity, 0.5f);
    panel->ImportProgress();
    EXPECT_EQ(messageText->text, "Progress restored from longshot-progress.txt");
    EXPECT_EQ(PlayerPrefs::GetInt("Unlocked"), 4);
    EXPECT_FLOAT_EQ(GameSettings::Get(GameSettings::Id::LookSensitivity), 2.0f) << "the settings came back in effect";

    // A file cut short: refused, nothing changed.
    {
        // Truncating replaces the good export with a whole first line and a lone opening brace.
        // The inner block closes the stream, so the text is in the file before the import reads
        // it.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << "LONGSHOT-PROGRESS 1\n{";
    }
    // Neither the exported 4 nor the earlier 1, so a 2 afterwards proves that the refused import
    // wrote nothing here.
    PlayerPrefs::SetInt("Unlocked", 2);
    panel->ImportProgress();
    EXPECT_EQ(messageText->text, "longshot-progress.txt is damaged: it is cut short; nothing was changed");
    EXPECT_EQ(PlayerPrefs::GetInt("Unlocked"), 2);
    EXPECT_EQ(SaveData::Instance->Level, 7);
}

// Format() is called without an object, so this test needs no fixture and no scene.
TEST(SettingControlFormat, ReadOutsOfEachFormat) {
    struct Case {
        const char* format;
        float value;
        const char* shown;
    };
    // Degrees are rounded to whole numbers (59.6 gives 60), multipliers keep two decimals, and a
    // format nobody knows is shown as a multiplier.
    const Case cases[] = {
        {"times", 1.0f, "1.00x"}, {"times", 0.25f, "0.25x"},  {"degrees", 59.6f, "60 DEG"},
        {"percent", 0.4f, "40%"}, {"percent", 1.0f, "100%"},  {"onoff", 1.0f, "ON"},
        {"onoff", 0.0f, "OFF"},   {"unknown", 2.0f, "2.00x"},
    };
    for (const Case& c : cases) EXPECT_EQ(SettingControl::Format(c.format, c.value), c.shown) << c.format << " " << c.value;
}

}  // namespace menutest
