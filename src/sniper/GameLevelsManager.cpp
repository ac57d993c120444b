/*
 * Turns the saved mode and the current level index into one slot, which indexes the parallel lists
 * of levels, camera views and player spots. Start does the one-time placement and logs gaps in
 * those lists, then Update reuses the stored slot to hold the body in place. Awake lends the
 * helicopter list to the mission UI through a function pointer.
 */
#include "sniper/GameLevelsManager.h"

#include <string>

#include "core/PrefsKeys.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Register.h"
#include "sniper/GamePlayUIManager.h"
#include "sniper/GlobalScripts.h"

using namespace engine;

LS_REGISTER(GameLevelsManager)
void GameLevelsManager::Reflect(TypeBuilder<GameLevelsManager>& t) {
    t.LS_FIELD(_player)
        .LS_FIELD(Started_Camera)
        .LS_FIELD(PlayerPositions)
        .LS_FIELD(Camera_Positions)
        .LS_FIELD(all_Levels)
        .LS_FIELD(Chair)
        .LS_FIELD(helycopter)
        .LS_FIELD(tempLevel);
}

namespace {

// The entry `slot` of a per-slot list, or null with the scene author's message.
template <class T>
T* Entry(const std::vector<Ref<T>>& list, int slot, const char* listName) {
    // The bounds are tested before the element is read, so with 5 entries slot 5 logs and yields
    // null instead of reading past the end.
    if (slot < 0 || slot >= int(list.size()) || !list[size_t(slot)]) {
        Log::Error(std::string("GameLevelsManager has no ") + listName + " entry " + std::to_string(slot) +
                   " in the inspector !");
        return nullptr;
    }
    return list[size_t(slot)].get();
}

}  // namespace

void GameLevelsManager::Awake() {
    if (!instance) instance = this;
    // The UI's level intro starts one of this manager's helicopters.
    GamePlayUIManager::helycopters = [] { return instance ? &instance->helycopter : nullptr; };
    // The flag is static and the mission UI raises it on pause and on a result, so it must be
    // lowered for the next level to be heard.
    AudioListener::pause = false;
}

void GameLevelsManager::Start() {
    tempLevel = GlobalScripts::Slot(PlayerPrefs::GetInt(PrefsKeys::Mode), GlobalScripts::CurrLevelIndex);
    if (GameObject* level = Entry(all_Levels, tempLevel, "all_Levels")) level->SetActive(true);
    if (Transform* view = Entry(Camera_Positions, tempLevel, "Camera_Positions")) {
        if (Started_Camera) Started_Camera->transform()->SetPositionAndRotation(view->position(), view->rotation());
    }
    if (Transform* spot = Entry(PlayerPositions, tempLevel, "PlayerPositions")) {
        if (_player) _player->transform()->SetPositionAndRotation(spot->position(), spot->rotation());
    }
}

void GameLevelsManager::Update() {
    // Quiet here: Start has already named a missing entry once.
    if (!_player || tempLevel < 0 || tempLevel >= int(PlayerPositions.size())) return;
    const Ref<Transform>& spot = PlayerPositions[size_t(tempLevel)];
    Transform* body = _player->transform()->childCount() > 0 ? _player->transform()->GetChild(0) : nullptr;
    // Only the position is rewritten; the body's rotation stays free to change during play.
    if (spot && body) body->SetPosition(spot->position());
}
