#pragma once
// The character carousel: one character shown at a time with its three rating bars; a
// character that needs more progress is locked with a note on what it takes; Play starts the
// next scene in the background with the chosen character behind a loading bar.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/loop/AsyncOperation.h"

namespace engine {
class Button;
class Image;
class Slider;
class Text;
}  // namespace engine

// The value names are the scene names.
enum class Scenes { SplashScreen = 0, MainMenu = 1, LevelSelection = 2, PlayerSelection = 3, GamePlay = 4 };

const char* SceneName(Scenes scene);

struct PlayerAttributes {
    LS_RECORD(PlayerAttributes)
    std::string Name;
    std::string Info;  // shown while the character is locked
    engine::Ref<engine::GameObject> PlayerObject;
    int Speed = 0;  // ratings, 0..100
    int Handling = 0;
    int Acceleration = 0;
    bool Locked = false;
    int LevelRequired = 0;  // progress level needed to play
};

struct Selection_Elements {
    LS_RECORD(Selection_Elements)
    engine::Ref<engine::GameObject> LoadingScreen;
    engine::Ref<engine::Slider> FillBar;
    engine::Ref<engine::Image> Speed_Bar;
    engine::Ref<engine::Image> Handling_Bar;
    engine::Ref<engine::Image> Acceleration_Bar;
    engine::Ref<engine::Text> InfoText;
    engine::Ref<engine::Button> PlayBtn;
    engine::Ref<engine::GameObject> NextBtn;
    engine::Ref<engine::GameObject> PrevBtn;
};

class PlayerSelection : public engine::MonoBehaviour {
    LS_OBJECT(PlayerSelection, engine::MonoBehaviour)
public:
    Scenes PreviousScene = Scenes::MainMenu;
    Scenes NextScene = Scenes::GamePlay;
    Selection_Elements Selection_UI;
    std::vector<PlayerAttributes> Players;
    int current = 0;
    std::shared_ptr<engine::AsyncOperation> async;

    void Start() override;
    void Update() override;

    void Previous();
    void Next();
    void PlayLevel();
    void BackBtn();

    // The Sea missions, 1..kSeaMissions.
    static constexpr int kSeaMissions = 10;
    // The mission Play starts: `chosen` when the progress level has opened it, else the
    // furthest open one.
    static int PlayableMission(int chosen, int progressLevel);

private:
    void ShowCurrent();
    engine::Routine WaitForLoad();
};
