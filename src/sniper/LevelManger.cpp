/*
 * Prepares the player for the current mission and then runs checks on it after each frame's
 * updates. Awake picks weapon and facing by mission number and tries to hand the weapon over; if
 * the kit's weapons are not found yet, the number waits in pendingWeapon_ and Start tries again.
 * LateUpdate releases the helicopter, plays the voice line and keeps two buttons hidden, working
 * from the static kill count, the PlanStop flags and the game manager's state.
 */
#include "sniper/LevelManger.h"

#include <string>

#include "actors/ObjectSocut.h"
#include "actors/PlanStop.h"
#include "core/GameManager.h"
#include "core/PrefsKeys.h"
#include "engine/audio/AudioSource.h"
#include "engine/loop/World.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Register.h"
#include "kits/character/FPSPlayer.h"
#include "kits/character/PlayerWeapons.h"
#include "kits/paths/PathFollower.h"
#include "sniper/SeaHooks.h"

using namespace engine;

LS_REGISTER(LevelManger)
void LevelManger::Reflect(TypeBuilder<LevelManger>& t) {
    t.LS_FIELD(ship)
        .LS_FIELD(FPSMain)
        .LS_FIELD(fps)
        .LS_FIELD(FPSPlayerComponent)
        .LS_FIELD(PlayerWeapon)
        .LS_FIELD(FPSWeapon)
        .LS_FIELD(handbtn)
        .LS_FIELD(gunChangeBtn)
        .LS_FIELD(objconn)
        .LS_FIELD(L1VC)
        .LS_FIELD(clips)
        .LS_FIELD(levelClipCheck)
        .LS_FIELD(tutorialPanel)
        .LS_FIELD(Trackpad);
}

namespace {

void Show(const Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

}  // namespace

void LevelManger::Awake() {
    SeaHooks::Install();
    // Static, so it outlives the scene; without this, kills from the previous mission would count
    // towards the two that release the helicopter.
    EnemyLength = 0;
    levelClipCheck = false;
    Log::Info(std::to_string(PlayerPrefs::GetInt(PrefsKeys::FirstTake)));
    Log::Info(std::to_string(PlayerPrefs::GetInt(PrefsKeys::tutorial)));
    if (!instance) instance = this;

    const int mission = GameManager::Instance()->CurrentLevel;
    if (mission == 4 || mission == 5) Show(ship, false);

    FindKitPlayer();

    float facing = 0.0f;
    int weapon = 0;
    // A mission outside 1 to 5 returns from here, leaving ship, weapon and facing as the scene set
    // them.
    switch (mission) {
    case 1:
        Log::Info("Level1");
        weapon = 1;
        Show(ship, true);
        facing = 80.0f;
        break;
    case 2:
    case 3:
        Log::Info("Level2 3");
        weapon = 1;
        Show(ship, true);
        facing = 180.0f;
        break;
    case 4:
        Log::Info("Level4");
        weapon = 2;
        facing = 180.0f;
        break;
    case 5:
        Log::Info("Level5");
        weapon = 3;
        facing = 180.0f;
        Show(handbtn, false);
        Show(gunChangeBtn, false);
        break;
    default:
        return;
    }
    GiveWeapon(weapon);
    // Replaces the whole rotation, so any tilt on the rig is dropped and only the turn about the
    // vertical axis remains.
    if (FPSMain) FPSMain->transform()->SetRotation(Quaternion::Euler(0.0f, facing, 0.0f));
}

// Fills only the references that are still unset, so the second call, from Start, looks just for
// what the first one missed. A component already set also leaves its paired object field alone.
void LevelManger::FindKitPlayer() {
    World& world = World::Get();
    if (!FPSPlayerComponent)
        if (auto* player = static_cast<FPSPlayer*>(world.FindObjectOfType(FPSPlayer::StaticType()))) {
            FPSPlayerComponent = player;
            fps = player->gameObject;
        }
    if (!FPSWeapon)
        if (auto* weapons = static_cast<PlayerWeapons*>(world.FindObjectOfType(PlayerWeapons::StaticType()))) {
            FPSWeapon = weapons;
            PlayerWeapon = weapons->gameObject;
        }
}

void LevelManger::GiveWeapon(int n) {
    if (!FPSWeapon) {
        // The player rig may wake up after this object; then the weapon is handed over at Start.
        pendingWeapon_ = n;
        return;
    }
    // Zero means that no weapon is waiting, which is what Start tests.
    pendingWeapon_ = 0;
    FPSWeapon->firstWeapon = n;
    FPSWeapon->SelectWeapon(n, false, false);
}

void LevelManger::Start() {
    FindKitPlayer();
    if (pendingWeapon_ != 0) GiveWeapon(pendingWeapon_);
    if (PlayerPrefs::GetInt(PrefsKeys::tutorial) == 1) {
        Show(Trackpad, true);
        Show(tutorialPanel, false);
    }
}

void LevelManger::LateUpdate() {
    GameManager* gm = GameManager::Instance();

    // Mission 1's helicopter leaves once both snipers are down and it waits at its first stop.
    if (EnemyLength == 2 && PlanStop::Stop1 && !PlanStop::Stop2) {
        // Stop2 doubles as the done flag. It is set only once a helicopter is found, so the lookup
        // repeats each frame until then and the branch stays shut afterwards.
        ObjectSocut* socket = objconn ? objconn->GetComponent<ObjectSocut>() : nullptr;
        if (socket && socket->Pheli) {
            if (auto* follower = socket->Pheli->GetComponent<PathFollower>()) follower->SetEnabled(true);
            if (L1VC) L1VC->Play();
            PlanStop::Stop2 = true;
        }
    }

    // The flag limits this to one line per scene load; drawing an unset clip uses up that turn
    // silently.
    if (gm->Objectives == 1 && !levelClipCheck && !clips.empty()) {
        const Ref<AudioSource>& line = clips[Random::Range(0, int(clips.size()))];
        if (line) line->Play();
        levelClipCheck = true;
    }

    // Repeated every frame, so a script that switches these buttons on cannot keep them on.
    if (gm->CurrentLevel == 5) {
        Show(handbtn, false);
        Show(gunChangeBtn, false);
    }
}
