// The music and sound switches: first-run defaults, what the toggles show, the menu music, and
// the click that only sounds with "sound" on.
#include "MenuFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Event.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Toggle.h"
#include "menus/ButtonSound.h"
#include "menus/SoundController.h"

namespace menutest {
namespace {

using namespace engine;

// Builds the sound switches as a scene would and checks them against the choices kept in
// PlayerPrefs. A test stores its choices first and then calls Make(), because the controller takes
// them up as the scene starts. From then on a toggle's change event reaches the controller through
// a method bound by name, and the controller stores the choice and pauses or plays the music. The
// click test builds its own button instead and does without the controller.
class SoundTest : public MenuTest {
protected:
    // The settings panel as a scene has it: both toggles wired to the controller, the music
    // looping and not playing by itself.
    SoundController* Make() {
        NewScene("MainMenu");
        // Created inactive and switched on only after the source and both toggles are assigned, so
        // the controller does not wake with empty fields.
        auto* go = Object("Sound", nullptr, false);
        controller = go->AddComponent<SoundController>();
        musix = go->AddComponent<AudioSource>();
        musix->clip = AudioClip::Create("music_menu", 30.0f);
        musix->loop = true;
        musix->playOnAwake = false;
        controller->Musix = musix;
        // MakeToggle() reads the controller field for its target, so the controller has to exist
        // by now.
        controller->music = MakeToggle("Music", "ToggleMusic");
        controller->sound = MakeToggle("Sound", "ToggleSound");
        go->SetActive(true);
        Go();
        Frames(1);
        return controller;
    }
    // Bound as a scene file binds it: the controller's named method.
    Toggle* MakeToggle(const std::string& name, const char* method) {
        GameObject* go = Rect(name, canvas, 0, 0);
        go->AddComponent<Image>();
        auto* t = go->AddComponent<Toggle>();
        EventCall call;
        call.target = controller->gameObject;
        call.component = &SoundController::StaticType();
        // Looked up by its text at run time: renaming the controller's method does not stop this
        // from compiling, but the toggle would no longer reach it.
        call.method = SoundController::StaticType().FindMethod(method);
        t->onValueChanged.calls.push_back(call);
        return t;
    }
    SoundController* controller = nullptr;
    AudioSource* musix = nullptr;
};

TEST_F(SoundTest, AFreshInstallStartsWithMusicAndSoundOn) {
    Make();
    EXPECT_EQ(PlayerPrefs::GetInt("music"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("sound"), 1);
    // The two "_first" keys record that the defaults were written; once one is 1, the stored
    // choice beside it is left alone.
    EXPECT_EQ(PlayerPrefs::GetInt("music_first"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("sound_first"), 1);
    EXPECT_TRUE(controller->music->isOn());
    EXPECT_TRUE(controller->sound->isOn());
    EXPECT_TRUE(musix->isPlaying());
}

TEST_F(SoundTest, StoredChoicesShowOnTheTogglesAndDecideTheMusic) {
    struct Case {
        int music, sound;
    };
    for (Case c : {Case{0, 0}, Case{0, 1}, Case{1, 0}, Case{1, 1}}) {
        SCOPED_TRACE(testing::Message() << "music " << c.music << " sound " << c.sound);
        // One test body runs all four cases, so each needs its own clean start; SetUp() runs only
        // once for the lot.
        ResetForCase();
        // Without these marks the start would count as a first run and write 1 over the zeros
        // under test.
        PlayerPrefs::SetInt("music_first", 1);
        PlayerPrefs::SetInt("sound_first", 1);
        PlayerPrefs::SetInt("music", c.music);
        PlayerPrefs::SetInt("sound", c.sound);
        Make();
        EXPECT_EQ(controller->music->isOn(), c.music == 1);
        EXPECT_EQ(controller->sound->isOn(), c.sound == 1);
        // Only the music choice matters here: with music 0 and sound 1 the source stays silent.
        EXPECT_EQ(musix->isPlaying(), c.music == 1);
        // Showing them is no change of the player's: nothing is rewritten.
        EXPECT_EQ(PlayerPrefs::GetInt("music"), c.music);
        EXPECT_EQ(PlayerPrefs::GetInt("sound"), c.sound);
    }
}

// Each switch has its own first-run mark. Music is marked, so its 0 survives; sound is not, so it
// gets its default of 1.
TEST_F(SoundTest, OnlyTheFirstRunWritesTheDefaults) {
    PlayerPrefs::SetInt("music_first", 1);
    PlayerPrefs::SetInt("music", 0);
    Make();
    EXPECT_EQ(PlayerPrefs::GetInt("music"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("sound"), 1) << "sound had no first run yet";
}

TEST_F(SoundTest, TogglingStoresTheChoiceAndPausesOrPlaysTheMusic) {
    Make();
    // SetIsOn() raises the change event, so this also exercises the binding made in MakeToggle().
    controller->music->SetIsOn(false);
    EXPECT_EQ(PlayerPrefs::GetInt("music"), 0);
    EXPECT_FALSE(musix->isPlaying());
    controller->music->SetIsOn(true);
    EXPECT_EQ(PlayerPrefs::GetInt("music"), 1);
    EXPECT_TRUE(musix->isPlaying());

    controller->sound->SetIsOn(false);
    EXPECT_EQ(PlayerPrefs::GetInt("sound"), 0);
    EXPECT_TRUE(musix->isPlaying()) << "the sound switch has no audible effect of its own";
    controller->sound->SetIsOn(true);
    EXPECT_EQ(PlayerPrefs::GetInt("sound"), 1);
}

TEST_F(SoundTest, MusicSwitchedOffStaysOffOnTheNextVisit) {
    Make();
    controller->music->SetIsOn(false);
    // The world goes but the stored choices stay, like leaving the menu and coming back. Make()
    // then sets controller and musix anew; the old pointers must not be used after this.
    FreshWorld();
    Make();
    EXPECT_FALSE(controller->music->isOn());
    EXPECT_FALSE(musix->isPlaying());
}

TEST_F(SoundTest, TheClickSoundsOnlyWithSoundOn) {
    for (int sound : {1, 0}) {
        SCOPED_TRACE(testing::Message() << "sound " << sound);
        ResetForCase();
        PlayerPrefs::SetInt("sound", sound);
        NewScene("MainMenu");
        GameObject* go = Rect("Play", canvas, 0, 0);
        auto* source = go->AddComponent<AudioSource>();
        // With this off, a playing source can only come from the Play() call below.
        source->playOnAwake = false;
        source->clip = AudioClip::Create("ui_click", 0.1f);
        auto* click = go->AddComponent<ButtonSound>();
        Go();
        Frames(1);
        click->Play();
        // Checked before another frame runs, so the 0.1 s clip has had no time to end.
        EXPECT_EQ(source->isPlaying(), sound == 1);
    }
}

}  // namespace
}  // namespace menutest
