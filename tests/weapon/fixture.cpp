/*
 * Builds the scenes that the weapon tests run in. SetUp clears the state shared between tests and
 * installs the weapon hooks; a test or a derived fixture then calls MakeRig for an armed player
 * and adds targets with Box. Make is the base of the rig and the boxes, while UI elements come
 * from UiObject, each on its own canvas.
 */
#include "WeaponFixture.h"

#include "actors/DroneDamage.h"
#include "core/GameManager.h"
#include "core/GameState.h"
#include "core/TimeHold.h"
#include "engine/anim/AnimationClip.h"
#include "engine/input/Input.h"
#include "engine/input/TouchControls.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Register.h"
#include "engine/scene/Prefabs.h"
#include "engine/services/Analytics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "kits/camera/SmoothFollow.h"
#include "engine/render/CameraFilters.h"
#include "kits/rifle/DamageManager.h"
#include "sniper/GamePlayUIManager.h"
#include "sniper/GlobalScripts.h"
#include "sniper/LevelManger.h"
#include "weapon/Hit_Civilian.h"
#include "weapon/KitHooks.h"
#include "weapon/SliderZoom.h"
#include "weapon/SmoothMouseLook.h"
#include "kits/character/FPSPlayer.h"

namespace weapontest {

using namespace engine;

LS_REGISTER(RecordingController)
void RecordingController::Reflect(TypeBuilder<RecordingController>&) {}

// Clears what is kept in statics and saved preferences rather than in scene objects. It runs
// before and after each test, so values such as a coin count or level index don't carry over.
void WeaponTest::ResetShared() {
    GameState::ResetAll();
    GlobalScripts::CurrLevelIndex = 0;
    PlayerPrefs::DeleteAll();
    services::AnalyticsJournal::Clear();
    Journal::lines.clear();
}

// A derived fixture calls this before it builds anything. Gravity and the log ring are set only
// here, so TearDown leaves a test's changes to them in place.
void WeaponTest::SetUp() {
    Physics::SetGravity({0.0f, -9.81f, 0.0f});
    Log::ClearRing();
    ResetShared();
    WeaponKitHooks::Install();
}

void WeaponTest::TearDown() { ResetShared(); }

// The position is local to the parent, or a world position when there is none.
GameObject* WeaponTest::Make(const std::string& name, GameObject* parent, Vector3 localPosition) {
    auto* go = new GameObject(name);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    go->transform()->SetLocalPosition(localPosition);
    return go;
}

GameObject* WeaponTest::Box(const std::string& name, Vector3 at, Vector3 size, const std::string& tag,
                            GameObject* parent) {
    GameObject* go = Make(name, parent);
    // Unlike Make, this takes a world position, set after parenting. A head at {0, 1.6, 100} under
    // an enemy at {0, 0, 100} ends up at local {0, 1.6, 0}.
    go->transform()->SetPosition(at);
    go->tag = tag;
    go->AddComponent<BoxCollider>()->size = size;
    return go;
}

namespace {
GameObject* UiObject(const std::string& name) {
    auto* canvas = new GameObject(name + "Canvas", &RectTransform::StaticType());
    canvas->AddComponent<Canvas>();
    auto* go = new GameObject(name, &RectTransform::StaticType());
    go->transform()->SetParent(canvas->transform(), false);
    return go;
}

// The clip gets a name and a length but no curves: enough for timing, with nothing to move.
std::shared_ptr<AnimationClip> Clip(const std::string& name, float length) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->length = length;
    return clip;
}
}  // namespace

Image* WeaponTest::UiImage(const std::string& name) { return UiObject(name)->AddComponent<Image>(); }
Text* WeaponTest::UiText(const std::string& name) { return UiObject(name)->AddComponent<Text>(); }

// With bulletCamera false, the time manager, preset and detector are not created; the chase camera
// is built either way.
Rig WeaponTest::MakeRig(bool bulletCamera) {
    Rig r;
    if (bulletCamera) {
        r.time = Make("TimeManager")->AddComponent<SlowMoTimeManager>();
        r.preset = Make("BulletCamPreset")->AddComponent<follow>();
        r.detector = Make("BulletDetector")->AddComponent<bulletDetector>();
        r.detector->time = r.time;
        r.detector->ActionPresets = r.preset;
    }
    r.player = Make("Player");
    // The player stands unrotated at the origin, so the eye is at {0, 1.6, 0} looking along +z.
    // Targets placed at height 1.6 are therefore in the line of fire.
    GameObject* scope = Make("ScopeCamera", r.player, {0.0f, 1.6f, 0.0f});
    r.scope = scope->AddComponent<Camera>();
    r.ears = scope->AddComponent<AudioListener>();
    GameObject* chase = Make("BulletCamera", scope, {-0.545f, 0.0699997f, -0.982f});
    r.followCam = chase->AddComponent<Camera>();
    // The chase camera and its effects start disabled, leaving the view to the scope until a
    // followed shot.
    r.followCam->SetEnabled(false);
    chase->AddComponent<SmoothFollow>()->SetEnabled(false);
    chase->AddComponent<FocusBlur>()->SetEnabled(false);
    r.gunCam = Make("GunCamera", scope)->AddComponent<Camera>();
    r.firstGun = Make("FirstGun", scope);
    r.firstGun->SetActive(false);
    r.hidePart = Make("Scope", scope);
    GameObject* end = Make("FollowCamEnd", scope, {0.0f, 0.0f, 0.5f});

    GameObject* rifle = Make("Rifle", scope, {0.2f, -0.2f, 0.4f});
    r.anim = rifle->AddComponent<Animation>();
    // The first entry spells out std::pair because the bare braces after it give the loop no type
    // to deduce.
    for (auto [name, length] : {std::pair{"Idle", 1.0f}, {"Shoot", 0.2f}, {"Bolt", 0.5f}, {"Reload", 1.0f}})
        r.anim->AddClip(Clip(name, length), name);
    r.audio = rifle->AddComponent<AudioSource>();
    r.gun = rifle->AddComponent<Gun>();
    r.gun->NormalCamera = r.scope;
    r.gun->followCam = r.followCam;
    r.gun->gunCam = r.gunCam;
    r.gun->firstGun = r.firstGun;
    r.gun->gunHideParts = {Ref<GameObject>(r.hidePart)};
    // Both references use the same marker, so moving it changes both.
    r.gun->followCamEndPosition = end;
    r.gun->followInitialPosition = end->transform();
    r.gun->time = r.time;
    r.gun->Bullets = Prefabs::Get("SniperBullet");
    r.gun->SoundGunFire = AudioClip::Create("shot", 0.5f);
    r.gun->SoundBoltStart = AudioClip::Create("bolt", 0.2f);
    r.gun->SoundBoltEnd = AudioClip::Create("bolt_end", 0.2f);
    r.gun->SoundReloadStart = AudioClip::Create("reload", 0.2f);
    r.gun->SoundReloadEnd = AudioClip::Create("reload_end", 0.2f);
    r.aim = UiImage("SimpleAim");
    r.crossHair = UiImage("CrossHair");
    r.gun->simpleAim = r.aim;
    r.gun->crossHairOwnUse = r.crossHair;
    return r;
}

}  // namespace weapontest
