#include "sniper/Game_Controller.h"

#include "engine/audio/AudioSource.h"
#include "engine/platform/Log.h"
#include "engine/reflect/Register.h"
#include "sniper/GamePlay_UI_Handler.h"
#include "sniper/GlobalScripts.h"

using namespace engine;

LS_REGISTER(Game_Controller)
void Game_Controller::Reflect(TypeBuilder<Game_Controller>& t) {
    t.base<MonoBehaviour>()
        .field<&Game_Controller::_player>("_player")
        .field<&Game_Controller::Started_Camera>("Started_Camera")
        .field<&Game_Controller::PlayerPositions>("PlayerPositions")
        .field<&Game_Controller::Camera_Positions>("Camera_Positions")
        .field<&Game_Controller::all_Levels>("all_Levels")
        .field<&Game_Controller::Chair>("Chair")
        .field<&Game_Controller::helycopter>("helycopter")
        .field<&Game_Controller::tempLevel>("tempLevel")
        .field<&Game_Controller::ScopeMaterial>("ScopeMaterial")
        .field<&Game_Controller::ScopeCupemap>("ScopeCupemap")
        .field<&Game_Controller::InfraredBtn>("InfraredBtn");
}

void Game_Controller::Awake() {
    instance = this;
    // The older UI's level intro starts one of this controller's helicopters.
    GamePlay_UI_Handler::helycopters = [] { return instance ? &instance->helycopter : nullptr; };
    AudioListener::pause = false;
}

void Game_Controller::Start() {
    tempLevel = GlobalScripts::CurrLevelIndex;
    const size_t slot = size_t(tempLevel);
    if (tempLevel >= 0 && slot < all_Levels.size() && all_Levels[slot]) {
        all_Levels[slot]->SetActive(true);
    } else {
        Log::Error("Game_Controller has no all_Levels entry " + std::to_string(tempLevel) + " in the inspector !");
    }
    if (tempLevel >= 0 && slot < PlayerPositions.size() && PlayerPositions[slot]) {
        const Transform* spot = PlayerPositions[slot].get();
        if (_player) _player->transform()->SetPositionAndRotation(spot->position(), spot->rotation());
    } else {
        Log::Error("Game_Controller has no PlayerPositions entry " + std::to_string(tempLevel) + " in the inspector !");
    }
}
