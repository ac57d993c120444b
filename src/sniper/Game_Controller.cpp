/*
 * Switches on the object of the current level index and moves the player to that level's spot.
 * Awake publishes the instance and hands the UI handler a function for reaching the helicopter
 * list. Start reads the level index once, so the index must be set before then.
 */
#include "sniper/Game_Controller.h"

#include "engine/audio/AudioSource.h"
#include "engine/platform/Log.h"
#include "engine/reflect/Register.h"
#include "sniper/GamePlay_UI_Handler.h"
#include "sniper/GlobalScripts.h"

using namespace engine;

LS_REGISTER(Game_Controller)
void Game_Controller::Reflect(TypeBuilder<Game_Controller>& t) {
    t.LS_FIELD(_player)
        .LS_FIELD(Started_Camera)
        .LS_FIELD(PlayerPositions)
        .LS_FIELD(Camera_Positions)
        .LS_FIELD(all_Levels)
        .LS_FIELD(Chair)
        .LS_FIELD(helycopter)
        .LS_FIELD(tempLevel)
        .LS_FIELD(ScopeMaterial)
        .LS_FIELD(ScopeCupemap)
        .LS_FIELD(InfraredBtn);
}

void Game_Controller::Awake() {
    instance = this;
    // The older UI's level intro starts one of this controller's helicopters.
    GamePlay_UI_Handler::helycopters = [] { return instance ? &instance->helycopter : nullptr; };
    // The pause flag is static, so a pause left over from an earlier scene would otherwise carry
    // on here.
    AudioListener::pause = false;
}

void Game_Controller::Start() {
    tempLevel = GlobalScripts::CurrLevelIndex;
    // A negative index wraps to a huge size_t, so the sign of tempLevel is tested before slot is
    // used.
    const size_t slot = size_t(tempLevel);
    if (tempLevel >= 0 && slot < all_Levels.size() && all_Levels[slot]) {
        all_Levels[slot]->SetActive(true);
    } else {
        Log::Error("Game_Controller has no all_Levels entry " + std::to_string(tempLevel) + " in the inspector !");
    }
    // Checked apart from the level: without a position the level still runs and the player stays
    // where the scene put it.
    if (tempLevel >= 0 && slot < PlayerPositions.size() && PlayerPositions[slot]) {
        const Transform* spot = PlayerPositions[slot].get();
        if (_player) _player->transform()->SetPositionAndRotation(spot->position(), spot->rotation());
    } else {
        Log::Error("Game_Controller has no PlayerPositions entry " + std::to_string(tempLevel) + " in the inspector !");
    }
}
