#include "weapon/Gun.h"

#include <cmath>
#include <string>

#include "core/TimeHold.h"
#include "engine/anim/Animator.h"
#include "engine/input/LookSettings.h"
#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Random.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/Register.h"
#include "engine/render/CameraFilters.h"
#include "engine/render/LineRenderer.h"
#include "kits/bulletcam/AS_Bullet.h"
#include "kits/camera/SmoothFollow.h"
#include "kits/character/FPSPlayer.h"
#include "kits/tween/Tween.h"
#include "sniper/GamePlayUIManager.h"
#include "weapon/bulletDetector.h"
#include "weapon/follow.h"

using namespace engine;

LS_REGISTER(Gun)
void Gun::Reflect(TypeBuilder<Gun>& t) {
    t.LS_FIELD(Active)
        .LS_FIELD(Bullets)
        .LS_FIELD(Shell)
        .LS_FIELD(ShellSpawn)
        .LS_FIELD(NormalCamera)
        .LS_FIELD(FireRate)
        .LS_FIELD(KickPower)
        .LS_FIELD(ZoomFOVLists)
        .LS_FIELD(IndexZoom)
        .LS_FIELD(Offset)
        .LS_FIELD(CooldownTime)
        .LS_FIELD(BoltTime)
        .LS_FIELD(HideGunWhileZooming)
        .LS_FIELD(SoundGunFire)
        .LS_FIELD(SoundBoltStart)
        .LS_FIELD(SoundBoltEnd)
        .LS_FIELD(SoundReloadStart)
        .LS_FIELD(SoundReloadEnd)
        .LS_FIELD(MouseSensitive)
        .LS_FIELD(Zooming)
        .LS_FIELD(SemiAuto)
        .LS_FIELD(InfinityAmmo)
        .LS_FIELD(BulletNum)
        .LS_FIELD(Spread)
        .LS_FIELD(Clip)
        .LS_FIELD(ClipSize)
        .LS_FIELD(AmmoIn)
        .LS_FIELD(AmmoPack)
        .LS_FIELD(fovTemp)
        .LS_FIELD(IdlePose)
        .LS_FIELD(ShootPose)
        .LS_FIELD(ReloadPose)
        .LS_FIELD(BoltPose)
        .LS_FIELD(FPSmotor)
        .LS_FIELD(crossHairOwnUse)
        .LS_FIELD(simpleAim)
        .LS_FIELD(mainSlider)
        .LS_FIELD(followCam)
        .LS_FIELD(gunCam)
        .LS_FIELD(firstGun)
        .LS_FIELD(gunHideParts)
        .LS_FIELD(time)
        .LS_FIELD(followCamEndPosition)
        .LS_FIELD(followInitialPosition)
        .LS_FIELD(tempChk)
        .LS_FIELD(fireGlow)
        .LS_FIELD(MouseSensitiveZoom)
        .LS_FIELD(gunState)
        .LS_METHOD(SetActive)
        .LS_METHOD(Shoot)
        .LS_METHOD(Reload)
        .LS_METHOD(Zoom)
        .LS_METHOD(ZoomToggle)
        .LS_METHOD(ZoomDelta)
        .LS_METHOD(sliderValue)
        .LS_METHOD(CamReset)
        .LS_METHOD(LaunchBullet);
}

namespace {

template <class T>
T* ComponentOf(GameObject* go) {
    return go ? go->GetComponent<T>() : nullptr;
}

void Show(const Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

// How far from the eye the bullet camera may start: inside the player's capsule, which the
// scene never reaches into.
constexpr float kGlideStartReach = 0.3f;

}  // namespace

// --- life ---

void Gun::Awake() {
    rotationTemp = transform->localRotation();
    positionTemp = transform->localPosition();
    transform->SetLocalPosition(positionTemp - Vector3::up);
    restKnown_ = true;
}

void Gun::Start() {
    instance = this;
    FPSmotor = transform->root()->gameObject->GetComponentInChildren<FPSController>(true);
    Zooming = false;
    audiosource = GetComponent<AudioSource>();
    if (NormalCamera) fovTemp = NormalCamera->fieldOfView;
    if (AmmoIn > 1) AmmoIn = 1;
    // The cycle reads how far the bolt and reload clips have played, so they hold at their end.
    if (Animation* anim = GetComponent<Animation>()) {
        for (const std::string& pose : {BoltPose, ReloadPose})
            if (AnimationState* s = anim->GetState(pose)) s->wrapMode = WrapMode::ClampForever;
    }
}

// Sway: the model bobs with the player's speed and lags behind the look.
void Gun::FixedUpdate() {
    if (!FPSmotor || !Active) return;
    const float k = Mathf::Clamp(FPSmotor->velocity.magnitude() * 0.5f, 0.0f, 10.0f);
    float a = 0.1f, f = 1.0f;
    if (k > 2.0f) {
        a = 0.2f;
        f = 1.4f;
    } else if (k < 1.0f) {
        a = 0.05f;
        f = 0.0f;
    }
    const float t = Time::time;
    const Vector3 target = positionTemp + Vector3(std::sin(f * t * 5.0f) * 0.2f * a, std::cos(f * t * 10.0f) * 0.3f * a, 0.0f);
    const Vector3 current = transform->localPosition();
    transform->SetLocalPosition(current + (target - current) * Mathf::Clamp01(Time::fixedDeltaTime * 4.0f));

    const Vector3 rest = rotationTemp.eulerAngles();
    const Quaternion turn = Quaternion::Euler(rest.x + FPSmotor->rotationDif.x, rest.y + FPSmotor->rotationDif.y,
                                              rest.z + FPSmotor->direction.x * 7.0f);
    transform->SetLocalRotation(Quaternion::Lerp(transform->localRotation(), turn, Time::fixedDeltaTime * 3.0f));
}

void Gun::Update() {
    // Normal time again once the shot's slow motion is over. Only a slow motion the time
    // manager was asked for is undone (mission 3's half speed is not), and only the pace of
    // play: a pause or the result panel's freeze standing now keeps holding. It is undone even
    // when the ride's end has already put the pace back to 1, so that the rifle is free again.
    if (!bullet && time && time->slowDownFactor != 1.0f) time->DoSlowotion(1.0f, 1.0f);
    if (!Zooming && mainSlider) mainSlider->SetValue(0.0f);
    // The read-out follows the zoom in effect, whichever input changed it.
    if (!Zooming && zoomShown_ != 0.0f) ShowZoom(0.0f);
    else if (Zooming && zoomShown_ == 0.0f) ShowZoom(ZoomPower());
    if (HideGunWhileZooming && FPSmotor && NormalCamera && NormalCamera->enabled()) FPSmotor->HideGun(!Zooming);

    Animation* anim = GetComponent<Animation>();
    if (!anim || !Active) return;
    Cycle(*anim);

    // The unzoomed view is the player's field of view, taken up as soon as it is changed.
    fovTemp = LookSettings::fieldOfView;
    if (Zooming && !ZoomFOVLists.empty()) {
        // The slider may have set a level past the list; the last one is the deepest.
        const int level = Mathf::Clamp(IndexZoom, 0, int(ZoomFOVLists.size()) - 1);
        const float z = ZoomFOVLists[std::size_t(level)];
        MouseSensitiveZoom = MouseSensitive * LookSettings::ZoomScale(level + 1, z, fovTemp);
        if (NormalCamera) NormalCamera->fieldOfView += (z - NormalCamera->fieldOfView) / 10.0f;
    } else if (!Zooming && NormalCamera) {
        NormalCamera->fieldOfView += (fovTemp - NormalCamera->fieldOfView) / 10.0f;
    }

    if (FPSmotor) {
        const float sensitivity = Zooming ? MouseSensitiveZoom : MouseSensitive;
        FPSmotor->sensitivityXMult = sensitivity;
        FPSmotor->sensitivityYMult = sensitivity;
        FPSmotor->Noise = Zooming;
    }

    if (audiosource) audiosource->pitch = Mathf::Max(Time::timeScale, 0.5f);
}

void Gun::Cycle(Animation& anim) {
    switch (gunState) {
        case kReady: ChamberNextRound(anim); break;
        case kCoolingDown:
            if (Time::time >= cooldowntime + CooldownTime) gunState = kReady;
            break;
        case kWorkingBolt: WorkBolt(anim); break;
        case kReloadRequested: StartReload(anim); break;
        case kReloading: FinishReload(anim); break;
        default: break;
    }
}

// Ready with the chamber empty: work the bolt for the next round of the magazine, or ask for
// a reload when it is empty.
void Gun::ChamberNextRound(Animation& anim) {
    if (AmmoIn > 0) return;
    if (Clip <= 0) {
        gunState = kReloadRequested;
        return;
    }
    if (AnimationState* s = anim.GetState(BoltPose)) anim.clip = Asset<AnimationClip>(s->clip);
    anim.CrossFade(BoltPose, 0.5f, PlayMode::StopAll);
    gunState = kWorkingBolt;
    if (Zooming && FPSmotor) {
        FPSmotor->localCameraRotationOffset = {0.0f, 0.0f, 20.0f};
        FPSmotor->stunY = 0.2f;
    }
    PlayOnce(SoundBoltStart);
    Clip -= 1;
}

void Gun::WorkBolt(Animation& anim) {
    if (!anim.isPlaying()) anim.Play();
    // Without a bolt clip there is nothing to wait for: the bolt is worked at once.
    const AnimationState* bolt = anim.GetState(BoltPose);
    const float played = bolt ? bolt->normalizedTime() : 1.0f;
    if (played > BoltTime && Shell && ShellSpawn && !boltout) {
        EjectShell();
        boltout = true;
        if (Zooming && FPSmotor) {
            FPSmotor->localCameraRotationOffset = {0.0f, 0.0f, -5.0f};
            FPSmotor->stunY = 0.1f;
        }
    }
    if (played > 0.9f) {
        gunState = kReady;
        AmmoIn = 1;
        anim.CrossFade(IdlePose);
        PlayOnce(SoundBoltEnd);
    }
}

void Gun::StartReload(Animation& anim) {
    AnimationState* reload = anim.GetState(ReloadPose);
    if (!reload || (AmmoPack <= 0 && !InfinityAmmo)) {
        gunState = kReady;
        return;
    }
    anim.clip = Asset<AnimationClip>(reload->clip);
    anim.CrossFade(ReloadPose, 0.5f, PlayMode::StopAll);
    gunState = kReloading;
    Zooming = false;
    PlayOnce(SoundReloadStart);
}

// Refills the magazine from the reserve once the reload clip is far enough along.
void Gun::FinishReload(Animation& anim) {
    AnimationState* reload = anim.GetState(ReloadPose);
    if (!reload) {
        gunState = kReady;
        return;
    }
    if (anim.clip.get() != reload->clip.get()) {
        anim.clip = Asset<AnimationClip>(reload->clip);
        anim.CrossFade(ReloadPose, 0.5f, PlayMode::StopAll);
    }
    if (!(reload->normalizedTime() > 0.8f)) return;
    gunState = kReady;
    if (InfinityAmmo) {
        Clip = ClipSize;
    } else if (AmmoPack < ClipSize) {
        Clip = AmmoPack;
        AmmoPack = 0;
    } else {
        Clip = ClipSize;
        AmmoPack -= ClipSize;
    }
    if (Clip >= 1) {
        anim.CrossFade(IdlePose);
        PlayOnce(SoundReloadEnd);
    }
}

void Gun::LateUpdate() {
    Camera* cam = followCam.get();
    if (bullet && camDetachChk) {
        if (cam) cam->transform->SetParent(nullptr, true);
        camDetachChk = false;
    }
    if (!follow::followChk || !bullet) {
        if (NormalCamera && !NormalCamera->enabled()) {
            NormalCamera->SetEnabled(true);
            if (gunCam) gunCam->SetEnabled(true);
        }
        if (cam) cam->SetEnabled(false);
        return;
    }
    if (tempChk && cam)
        if (Transform* point = bullet->transform()->Find("point2"))
            Tween::MoveTo(cam->gameObject, point->position(), 0.1f);
}

// --- controls ---

void Gun::SetActive(bool active) {
    Active = active;
    gameObject->SetActive(active);
    Zooming = false;
    IndexZoom = 0;
    ShowZoom(0.0f);
    // A rifle put away before it ever woke keeps its place: its rest pose is not known yet.
    if (restKnown_) transform->SetLocalPosition(positionTemp - Vector3::up);
    if (NormalCamera) NormalCamera->fieldOfView = fovTemp;
}

void Gun::Reload() {
    if (gunState != kReady) return;
    // The rounds left in the chamber and magazine are lost, not returned to the reserve.
    AmmoIn = 0;
    Clip = 0;
    gunState = kReloadRequested;
}

void Gun::Zoom() {
    Zooming = !Zooming;
    ShowZoom(ZoomPower());
    SyncSlider();
}

void Gun::ZoomToggle() {
    Zooming = true;
    IndexZoom += 1;
    if (IndexZoom >= int(ZoomFOVLists.size())) {
        Zooming = false;
        IndexZoom = 0;
    }
    ShowZoom(ZoomPower());
    SyncSlider();
}

void Gun::ZoomDelta(int plus) {
    if (!Active) return;
    if (plus > 0) {
        if (IndexZoom < int(ZoomFOVLists.size()) - 1) IndexZoom += 1;
    } else if (IndexZoom > 0) {
        IndexZoom -= 1;
    }
    ShowZoom(ZoomPower());
    SyncSlider();
}

// The zoom button and the wheel move the slider's handle to the level they set, so the slider
// and its read-out never disagree. Without notifying: the level is already set.
void Gun::SyncSlider() {
    if (mainSlider && Zooming) mainSlider->SetValueWithoutNotify(float(IndexZoom));
}

// The slider's scale, five per level. The first level of a scope in use still magnifies, so
// it reads as the lowest power rather than "0X".
float Gun::ZoomPower() const {
    if (!Zooming) return 0.0f;
    int level = IndexZoom;
    if (!ZoomFOVLists.empty()) level = Mathf::Clamp(level, 0, int(ZoomFOVLists.size()) - 1);
    return float(Mathf::Max(level, 1) * 5);
}

void Gun::ShowZoom(float power) {
    zoomShown_ = power;
    // The kit's player is zoomed while its rifle's scope is in use: the scope overlay and the
    // look follow the kit's flag.
    if (FPSPlayer* player = FPSPlayer::instance.get()) player->zoomed = Zooming;
    if (GamePlayUIManager* ui = GamePlayUIManager::instance.get(); ui && ui->ZoomText)
        ui->ZoomText->text = std::to_string(int(std::lround(power))) + "X";
}

bool Gun::Busy() const {
    // A followed bullet in flight, or its slow motion not yet undone: putting the rifle away
    // now would stop the ride half-way.
    return (bullet && follow::followChk) || (time && time->slowDownFactor != 1.0f);
}

void Gun::OffsetAdjust(Vector2 adj) { Offset = Offset + adj; }

void Gun::sliderValue() {
    if (!mainSlider) return;
    const float value = mainSlider->value();
    if (IndexZoom <= int(ZoomFOVLists.size()) - 1) IndexZoom = int(value);
    // The crosshair stays: in the scope it is the lock cue.
    if (value > 0.0f) Zooming = true;
    ShowZoom(value * 5.0f);
}

// --- shooting ---

void Gun::PlayOnce(const Asset<AudioClip>& sound) {
    if (audiosource && sound) audiosource->PlayOneShot(sound);
}

void Gun::EjectShell() {
    GameObject* shell = Instantiate(Shell.get(), ShellSpawn->position(), ShellSpawn->rotation());
    if (!shell) return;
    if (Rigidbody* body = shell->GetComponent<Rigidbody>()) {
        body->AddForce(ShellSpawn->right() * 2.0f);
        body->AddTorque(Random::rotation().eulerAngles() * 10.0f);
    }
    Destroy(shell, 5.0f);
}

void Gun::Shoot() {
    if (!Active || !(Time::time > timefire + FireRate) || gunState != kReady) return;
    if (AmmoIn > 0) {
        if (FPSmotor) FPSmotor->stunY = KickPower;
        PlayOnce(SoundGunFire);
        for (int i = 0; i < BulletNum; ++i)
            if (Bullets) FireBullet();

        boltout = false;
        if (Animation* anim = GetComponent<Animation>()) {
            anim->Stop();
            anim->Play(ShootPose, PlayMode::StopAll);
        }
        timefire = Time::time;
        cooldowntime = Time::time;

        if (SemiAuto) {
            if (Shell && ShellSpawn) EjectShell();
            if (Clip < 1) {
                gunState = kReloadRequested;
            } else {
                AmmoIn = 1;
                Clip -= 1;
            }
        } else {
            gunState = kCoolingDown;
            AmmoIn -= 1;
        }
    }
    if (Clip < 1) gunState = kReloadRequested;
}

void Gun::FireBullet() {
    const Color aim = simpleAim ? simpleAim->color : Color::white;
    follow::followChk = aim.r == 0.0f && aim.g == 1.0f && aim.b == 0.0f && aim.a == 1.0f;

    // Without a scope camera there is no line of fire.
    Camera* scope = NormalCamera.get();
    if (!scope) return;
    const Vector3 muzzle = scope->ScreenToWorldPoint(Vector3(float(Screen::width / 2), float(Screen::height / 2), 0.0f));
    GameObject* shot = Instantiate(Bullets.get(), muzzle, scope->transform->rotation());
    bullet = shot;
    if (!shot) return;

    auto spread = [this] { return Spread > 0 ? Random::Range(-Spread, Spread) : 0; };
    const int r1 = spread(), r2 = spread(), r3 = spread();
    const Vector3 heading = scope->transform->forward() + Vector3((Offset.x + float(r1)) * 0.001f,
                                                                  (Offset.y + float(r2)) * 0.001f, float(r3) * 0.001f);
    shot->transform()->SetForward(heading);

    if (follow::followChk && bullet) StartBulletCamera();
    else Invoke("LaunchBullet", 0.01f);
}

void Gun::LaunchBullet() {
    if (AS_Bullet* flight = ComponentOf<AS_Bullet>(bullet.get())) flight->SetEnabled(true);
}

void Gun::StartBulletCamera() {
    Camera* scope = NormalCamera.get();
    if (followCam) {
        // The glide starts over the shooter's shoulder, but within the player's own room: the
        // camera's resting place is a metre behind the eye, where a wall or the boat's cabin
        // may stand, and the first frame of the ride showed that.
        Transform* cam = followCam->transform;
        if (scope && cam->parent() == scope->transform) {
            const Vector3 rest = cam->localPosition();
            if (rest.magnitude() > kGlideStartReach) cam->SetLocalPosition(rest.normalized() * kGlideStartReach);
        }
        if (followInitialPosition) followCam->transform->SetRotation(followInitialPosition->rotation());
        followCam->SetEnabled(true);
    }
    if (fireGlow) fireGlow->Play();
    if (!scope || !scope->enabled()) return;

    scope->SetEnabled(false);
    if (gunCam) gunCam->SetEnabled(false);
    Show(firstGun, true);
    for (const auto& part : gunHideParts) Show(part, false);
    if (AudioListener* ears = scope->GetComponent<AudioListener>()) ears->SetEnabled(false);
    if (time) time->DoSlowotion(0.5f, 300.0f);
    if (followCam && followCamEndPosition)
        Tween::MoveTo(followCam->gameObject, followCamEndPosition->transform()->position(), 0.045f);
    if (crossHairOwnUse) crossHairOwnUse->gameObject->SetActive(false);
    if (simpleAim) simpleAim->gameObject->SetActive(false);
    StartCoroutine(BulletCameraSequence());
}

// Each wait is game time, so the whole sequence stretches with the slow motion it sets.
Routine Gun::BulletCameraSequence() {
    auto child = [this](int index) -> GameObject* {
        if (!bullet || bullet->transform()->childCount() <= index) return nullptr;
        return bullet->transform()->GetChild(index)->gameObject;
    };
    auto slowMotion = [](float value, float length) {
        if (bulletDetector* d = bulletDetector::instance.get()) d->slowMotionNow(value, length);
    };

    co_await WaitForSeconds{0.0455f};
    if (bullet && followCam) {
        GameObject* cam = followCam->gameObject;
        Tween::LookTo(cam, Tween::Hash("looktarget", bullet->transform(), "time", 0.01f));
        cam->transform()->SetParent(bullet->transform(), true);
        if (GameObject* seat = GameObject::Find("followcamPosition"))
            cam->transform()->SetPositionAndRotation(seat->transform()->position(), seat->transform()->rotation());
    }
    co_await WaitForSeconds{0.0001f};

    LaunchBullet();
    slowMotion(0.004f, 400.0f);
    co_await WaitForSeconds{0.002f};

    if (Animator* a = ComponentOf<Animator>(child(0))) a->SetEnabled(true);
    co_await WaitForSeconds{0.008f};

    if (Animator* a = ComponentOf<Animator>(child(1))) a->SetEnabled(true);
    co_await WaitForSeconds{0.008f};

    for (int i = 0; i < 2; ++i)
        if (GameObject* c = child(i)) c->SetActive(false);
    if (followCam) {
        if (SmoothFollow* chase = followCam->GetComponent<SmoothFollow>()) chase->SetEnabled(true);
        if (FocusBlur* blur = followCam->GetComponent<FocusBlur>()) blur->SetEnabled(true);
    }
    if (AudioSource* whizz = ComponentOf<AudioSource>(bullet.get())) whizz->SetEnabled(true);
    if (TrailRenderer* trail = ComponentOf<TrailRenderer>(bullet.get())) trail->SetEnabled(true);
    slowMotion(0.3f, 400.0f);
    co_await WaitForSeconds{0.004f};

    if (fireGlow) fireGlow->Stop();
    Show(firstGun, false);
    for (const auto& part : gunHideParts) Show(part, true);
}

void Gun::CamReset() {
    Bullet_hitted = false;
    TimeHold::SetPace(1.0f);
    // Back to full speed, back to the normal physics step: the ride's last slow motion left it
    // at a few ten-thousandths of a second, dozens of steps a frame at full speed.
    Time::fixedDeltaTime = 0.02f;
    if (followCam) {
        Transform* cam = followCam->transform;
        if (NormalCamera) cam->SetParent(NormalCamera->transform, true);
        if (SmoothFollow* chase = followCam->GetComponent<SmoothFollow>()) chase->SetEnabled(false);
        cam->SetLocalPosition({-0.545f, 0.0699997f, -0.982f});
        cam->SetLocalEulerAngles({0.0f, 27.055f, 0.0f});
    }
    if (simpleAim) simpleAim->gameObject->SetActive(true);
    // The hairlines went with the crosshair at the shot; they come back with it.
    if (crossHairOwnUse) crossHairOwnUse->gameObject->SetActive(true);
    if (NormalCamera)
        if (AudioListener* ears = NormalCamera->GetComponent<AudioListener>()) ears->SetEnabled(true);
}
