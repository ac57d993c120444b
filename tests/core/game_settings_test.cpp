// The player's settings: defaults, ranges, damaged values read as the default; a change is
// stored and applied at once; the scope's sensitivity keeps the on-screen travel of a finger
// the same at every zoom.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/GameSettings.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/LookSettings.h"
#include "engine/math/Vector2.h"
#include "engine/platform/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Renderer.h"

using namespace engine;
using Id = GameSettings::Id;

namespace {

// The settings, the store and the log are static, so what one test leaves would reach the next.
// Each test therefore starts and ends through Fresh: an empty store, every setting at its default
// and an empty log ring.
class Settings : public ::testing::Test {
protected:
    void SetUp() override { Fresh(); }
    void TearDown() override { Fresh(); }
    // The log ring is cleared last, so a warning logged while the store and the settings are reset
    // is not counted by Warnings.
    static void Fresh() {
        PlayerPrefs::DeleteAll();
        GameSettings::ResetAll();
        Log::ClearRing();
    }
    // Counts warnings that contain the key in double quotes. With the quotes, one key cannot match
    // inside a longer one, but the count also depends on the log message quoting the key.
    static std::size_t Warnings(const std::string& key) {
        std::size_t n = 0;
        for (const LogLine& l : Log::Recent())
            if (l.level == LogLevel::Warning && l.text.find("\"" + key + "\"") != std::string::npos) ++n;
        return n;
    }
};

// Degrees a yaw of `degrees` moves a point on screen, as a share of the screen's half width,
// seen through a lens of `fov` degrees.
float OnScreen(float degrees, float fov) {
    constexpr float kRad = 3.14159265358979f / 180.0f;
    // On a plane one unit from the eye, a turn moves a point by tan(degrees), and the half width
    // of the view is tan(fov / 2). For 0.05 degrees at 60 degrees that is 0.000873 / 0.577, about
    // 0.0015 of the half width.
    return std::tan(degrees * kRad) / std::tan(fov * 0.5f * kRad);
}

// The field of view that magnifies `power` times a `base` degrees view.
float FovFor(float power, float base) {
    constexpr float kRad = 3.14159265358979f / 180.0f;
    // Magnification divides the tangent of the half angle, not the angle. For 3x on a 60 degree
    // base, 0.577 / 3 is 0.192, which gives about 21.8 degrees and not 20.
    return 2.0f * std::atan(std::tan(base * 0.5f * kRad) / power) / kRad;
}

}  // namespace

TEST_F(Settings, DefaultsAndRangesOfEverySetting) {
    struct Case {
        Id id;
        const char* key;
        float def, min, max;
    };
    const Case cases[] = {
        {Id::LookSensitivity, "LookSensitivity", 1.0f, 0.2f, 3.0f},
        {Id::ScopeSensitivity1, "ScopeSensitivity1", 1.0f, 0.2f, 3.0f},
        {GameSettings::Scope(5), "ScopeSensitivity5", 1.0f, 0.2f, 3.0f},
        {Id::InvertY, "InvertY", 0.0f, 0.0f, 1.0f},
        {Id::FieldOfView, "FieldOfView", 60.0f, 50.0f, 90.0f},
        {Id::MusicVolume, "MusicVolume", 1.0f, 0.0f, 1.0f},
        {Id::EffectsVolume, "EffectsVolume", 1.0f, 0.0f, 1.0f},
        {Id::ResolutionScale, "ResolutionScale", 1.0f, 0.5f, 1.0f},
        {Id::FullScreen, "FullScreen", 0.0f, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const GameSettings::Spec& spec = GameSettings::Describe(c.id);
        EXPECT_EQ(spec.key, c.key);
        EXPECT_EQ(GameSettings::Find(c.key), c.id);
        // Read before the first Set of the row, while the store holds nothing for this key, so
        // this is the default itself.
        EXPECT_FLOAT_EQ(GameSettings::Get(c.id), c.def);
        // Set holds the value in its range, and the store keeps what is in effect.
        GameSettings::Set(c.id, c.max + 100.0f);
        EXPECT_FLOAT_EQ(GameSettings::Get(c.id), c.max);
        GameSettings::Set(c.id, c.min - 100.0f);
        EXPECT_FLOAT_EQ(GameSettings::Get(c.id), c.min);
        // A toggle is stored as an int and the other settings as floats, so the read has to use
        // the matching type. The fallback of -1 is below every minimum in the table, so a key that
        // was not written cannot pass.
        const float stored = spec.toggle ? float(PlayerPrefs::GetInt(c.key, -1)) : PlayerPrefs::GetFloat(c.key, -1.0f);
        EXPECT_FLOAT_EQ(stored, c.min);
        // NaN cannot be clamped into a range, so Set refuses it and returns false. The minimum set
        // just before stays in effect.
        EXPECT_FALSE(GameSettings::Set(c.id, std::nanf("")));
        EXPECT_FLOAT_EQ(GameSettings::Get(c.id), c.min);
    }
    // Scope levels count from 1 to 5, and a level outside that goes to the nearest end: 0 gives
    // level 1 and 9 gives level 5.
    EXPECT_EQ(GameSettings::Scope(0), Id::ScopeSensitivity1);
    EXPECT_EQ(GameSettings::Scope(9), GameSettings::Scope(5));
    EXPECT_FALSE(GameSettings::Find("look_sensitivity").has_value());
}

TEST_F(Settings, DamagedWrongTypedOrOutOfRangeValuesReadAsTheDefaultAndAreLoggedOnce) {
    struct Case {
        const char* what;
        const char* key;
        // Writes straight to PlayerPrefs, because GameSettings::Set would clamp the value and the
        // damaged case would not arise.
        std::function<void()> store;
        float expected;
        bool damaged;
    };
    // A stored value out of range is replaced by the default and not clamped: a FieldOfView of 150
    // reads as 60, while Set would have held it at 90. Where the default equals the stored number,
    // as with the int 1 for ResolutionScale, only the warning count tells the cases apart.
    const std::vector<Case> cases = {
        {"in range", "FieldOfView", [] { PlayerPrefs::SetFloat("FieldOfView", 75.0f); }, 75.0f, false},
        {"above the range", "FieldOfView", [] { PlayerPrefs::SetFloat("FieldOfView", 150.0f); }, 60.0f, true},
        {"below the range", "LookSensitivity", [] { PlayerPrefs::SetFloat("LookSensitivity", 0.0f); }, 1.0f, true},
        {"not a number", "MusicVolume", [] { PlayerPrefs::SetFloat("MusicVolume", std::nanf("")); }, 1.0f, true},
        {"infinite", "EffectsVolume", [] { PlayerPrefs::SetFloat("EffectsVolume", INFINITY); }, 1.0f, true},
        {"a string", "ScopeSensitivity2", [] { PlayerPrefs::SetString("ScopeSensitivity2", "fast"); }, 1.0f, true},
        {"an int for a float", "ResolutionScale", [] { PlayerPrefs::SetInt("ResolutionScale", 1); }, 1.0f, true},
        {"toggle on", "InvertY", [] { PlayerPrefs::SetInt("InvertY", 1); }, 1.0f, false},
        {"toggle neither 0 nor 1", "InvertY", [] { PlayerPrefs::SetInt("InvertY", 7); }, 0.0f, true},
        {"a float for a toggle", "InvertY", [] { PlayerPrefs::SetFloat("InvertY", 1.0f); }, 0.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // FieldOfView and InvertY appear in several rows, so the value and the warnings of the row
        // before must go first.
        Fresh();
        c.store();
        const std::optional<Id> id = GameSettings::Find(c.key);
        ASSERT_TRUE(id);
        GameSettings::Load();
        GameSettings::Load();  // a second scene start
        EXPECT_FLOAT_EQ(GameSettings::Get(*id), c.expected);
        // The count is taken after two loads, so a damaged value that was reported at each scene
        // start would give 2 here.
        EXPECT_EQ(Warnings(c.key), c.damaged ? 1u : 0u);
        // Nothing of the stored value is lost by reading it.
        EXPECT_TRUE(PlayerPrefs::HasKey(c.key));
    }
}

TEST_F(Settings, AChangeIsAppliedAtOnceAndASceneStartReadsTheStore) {
    // Each value differs from its default, so a setting that was stored but not applied shows up
    // below.
    GameSettings::Set(Id::MusicVolume, 0.25f);
    GameSettings::Set(Id::EffectsVolume, 0.5f);
    GameSettings::Set(Id::ResolutionScale, 0.75f);
    GameSettings::Set(Id::InvertY, 1.0f);
    GameSettings::Set(Id::LookSensitivity, 2.0f);
    GameSettings::Set(Id::FieldOfView, 80.0f);
    GameSettings::Set(GameSettings::Scope(3), 1.5f);
    EXPECT_FLOAT_EQ(AudioSource::GroupVolume(AudioGroup::Music), 0.25f);
    EXPECT_FLOAT_EQ(AudioSource::GroupVolume(AudioGroup::Effects), 0.5f);
    EXPECT_FLOAT_EQ(Renderer::resolutionScale(), 0.75f);
    EXPECT_TRUE(LookSettings::invertY);
    EXPECT_FLOAT_EQ(LookSettings::sensitivity, 2.0f);
    EXPECT_FLOAT_EQ(LookSettings::fieldOfView, 80.0f);
    // The array counts from 0 and the scope levels from 1, so level 3 is at index 2.
    EXPECT_FLOAT_EQ(LookSettings::zoomSensitivity[2], 1.5f);

    // Another value written to the store (an import) takes effect at the next scene start.
    const int before = GameSettings::revision();
    // Writing to the store directly bypasses GameSettings, so the volume in effect stays at 0.25
    // until Load runs.
    PlayerPrefs::SetFloat("MusicVolume", 0.75f);
    EXPECT_FLOAT_EQ(AudioSource::GroupVolume(AudioGroup::Music), 0.25f);
    GameSettings::Load();
    EXPECT_FLOAT_EQ(AudioSource::GroupVolume(AudioGroup::Music), 0.75f);
    EXPECT_NE(GameSettings::revision(), before);

    // This reset erases the stored keys as well as putting the defaults into effect.
    GameSettings::ResetAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("MusicVolume"));
    EXPECT_FLOAT_EQ(AudioSource::GroupVolume(AudioGroup::Music), 1.0f);
    EXPECT_FLOAT_EQ(Renderer::resolutionScale(), 1.0f);
    EXPECT_FALSE(LookSettings::invertY);
    EXPECT_FLOAT_EQ(LookSettings::zoomSensitivity[2], 1.0f);
}

TEST_F(Settings, LookTurnsBySensitivityAndInvertYFlipsOnlyThePitch) {
    struct Case {
        float sensitivity;
        bool invert;
        Vector2 input;
        float perUnit, zoom;
        Vector2 expected;
    };
    // The turn is input times perUnit times sensitivity times zoom, with y negated when inverted.
    // In the last row -4 * 1 * 0.5 * 0.5 gives -1 for x, and -2 gives -0.5, which flips to 0.5 for
    // y.
    const Case cases[] = {
        {1.0f, false, {5, 3}, 2, 1, {10, 6}},
        {2.0f, false, {5, 3}, 2, 1, {20, 12}},
        {1.0f, true, {5, 3}, 2, 1, {10, -6}},
        {0.5f, true, {-4, -2}, 1, 0.5f, {-1, 0.5f}},
    };
    for (const Case& c : cases) {
        GameSettings::Set(Id::LookSensitivity, c.sensitivity);
        GameSettings::Set(Id::InvertY, c.invert ? 1.0f : 0.0f);
        const Vector2 turn = LookSettings::Look(c.input, c.perUnit, c.zoom);
        EXPECT_FLOAT_EQ(turn.x, c.expected.x);
        EXPECT_FLOAT_EQ(turn.y, c.expected.y);
    }
}

TEST_F(Settings, ScopeTravelOnScreenIsTheSameAtEveryZoomUnlessThePlayerChangesALevel) {
    const float base = 60.0f;
    // The drag is kept small because tan is nearly linear there. Scaling the angle then scales the
    // travel by the same factor, within the tolerance used below.
    const float travel = 0.05f;  // degrees unzoomed: a small drag
    struct Level {
        int level;
        float power;
    };
    const Level levels[] = {{1, 3.0f}, {2, 6.0f}, {3, 12.0f}, {4, 24.0f}};
    const float unzoomed = OnScreen(travel, base);
    for (const Level& l : levels) {
        SCOPED_TRACE(l.power);
        const float fov = FovFor(l.power, base);
        // At 3x the scale has to be close to 1/3: the narrower view shows a turn three times
        // larger, so the turn must shrink by as much for the ratio to stay 1.
        const float moved = OnScreen(travel * LookSettings::ZoomScale(l.level, fov, base), fov);
        EXPECT_NEAR(moved / unzoomed, 1.0f, 1e-3f);
    }
    // Twice as fast at 12x only: 3x stays as it was.
    GameSettings::Set(GameSettings::Scope(3), 2.0f);
    for (const Level& l : levels) {
        SCOPED_TRACE(l.power);
        const float fov = FovFor(l.power, base);
        const float moved = OnScreen(travel * LookSettings::ZoomScale(l.level, fov, base), fov);
        EXPECT_NEAR(moved / unzoomed, l.level == 3 ? 2.0f : 1.0f, 2e-3f);
    }
    // Unzoomed is never scaled; a view no lens can have leaves the player's scale alone.
    EXPECT_FLOAT_EQ(LookSettings::ZoomScale(0, 10.0f, base), 1.0f);
    // With a field of view of zero or NaN the lens ratio is left out, and the result is the 2.0
    // set for level 3 above. These checks therefore depend on that Set.
    EXPECT_FLOAT_EQ(LookSettings::ZoomScale(3, 0.0f, base), 2.0f);
    EXPECT_FLOAT_EQ(LookSettings::ZoomScale(3, std::nanf(""), base), 2.0f);
}
