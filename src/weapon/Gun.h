#pragma once
// The sniper rifle in the player's hands. It fires bullets from the scope camera, works the
// bolt and the magazine with its animation clips and sounds, steps the scope through its zoom
// levels, hands look sensitivity, scope sway and recoil to the player's controller, sways the
// model as the player moves, and, when the crosshair is on a target at the shot, swaps the
// scope view for the bullet camera riding the bullet in slow motion. The bullet-camera kit
// calls CamReset when that bullet is gone.
//
// Cycle (`gunState`): 0 ready (kReady), 1 cooling down after a bolt-action shot, 2 working
// the bolt, 3 reload requested, 4 reloading. Shots are taken only in state 0. `Clip` counts the
// magazine, `AmmoIn` the chambered round, so a full rifle holds ClipSize + 1 shots.
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"
#include "engine/reflect/Asset.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "kits/rifle/FPSController.h"
#include "kits/rifle/KitRifle.h"
#include "weapon/SlowMoTimeManager.h"
#include "weapon/bulletRayHit.h"

class Gun : public bulletRayHit, public KitRifle {
    LS_OBJECT(Gun, bulletRayHit)
public:
    bool Active = true;
    engine::Ref<engine::GameObject> Bullets;  // template
    engine::Ref<engine::GameObject> Shell;    // template of the spent case
    engine::Ref<engine::Transform> ShellSpawn;
    float FireRate = 0.2f;
    float KickPower = 10.0f;
    std::vector<float> ZoomFOVLists;
    int IndexZoom = 0;
    engine::Vector2 Offset;  // aim correction, thousandths
    float CooldownTime = 0.8f;
    float BoltTime = 0.35f;  // share of the bolt clip after which the case flies
    bool HideGunWhileZooming = true;
    engine::Asset<engine::AudioClip> SoundGunFire;
    engine::Asset<engine::AudioClip> SoundBoltStart;
    engine::Asset<engine::AudioClip> SoundBoltEnd;
    engine::Asset<engine::AudioClip> SoundReloadStart;
    engine::Asset<engine::AudioClip> SoundReloadEnd;
    float MouseSensitive = 1.0f;
    bool Zooming = false;
    bool SemiAuto = false;
    bool InfinityAmmo = true;
    int BulletNum = 1;
    int Spread = 0;  // thousandths per axis
    int Clip = 30;
    int ClipSize = 30;
    int AmmoIn = 1;
    int AmmoPack = 90;
    std::string IdlePose = "Idle";
    std::string ShootPose = "Shoot";
    std::string ReloadPose = "Reload";
    std::string BoltPose = "Bolt";
    engine::Ref<FPSController> FPSmotor;
    engine::Ref<engine::Image> crossHairOwnUse;
    engine::Ref<engine::Image> simpleAim;  // pure green while the aim is on a target
    engine::Ref<engine::Slider> mainSlider;
    engine::Ref<engine::Camera> followCam;  // the bullet camera
    engine::Ref<engine::Camera> gunCam;
    engine::Ref<engine::GameObject> firstGun;
    std::vector<engine::Ref<engine::GameObject>> gunHideParts;
    engine::Ref<SlowMoTimeManager> time;
    engine::Ref<engine::GameObject> followCamEndPosition;
    engine::Ref<engine::Transform> followInitialPosition;
    bool tempChk = false;
    engine::Ref<engine::ParticleSystem> fireGlow;

    // Run-time state.
    float MouseSensitiveZoom = 0.5f;
    bool boltout = false;
    float timefire = 0.0f;
    float cooldowntime = 0.0f;
    int gunState = 0;  // one of the cycle states below; an int, as scenes and dumps have it
    static constexpr int kReady = 0, kCoolingDown = 1, kWorkingBolt = 2, kReloadRequested = 3, kReloading = 4;
    engine::Ref<engine::AudioSource> audiosource;
    engine::Quaternion rotationTemp;
    engine::Vector3 positionTemp;
    engine::Ref<engine::GameObject> bullet;  // the last one fired, while it lives

    static inline engine::Ref<Gun> instance;
    // Asks the late frame to leave the bullet camera where it is instead of riding on.
    static inline bool camDetachChk = false;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;

    void SetActive(bool active) override;
    void Shoot() override;
    void Reload() override;
    void Zoom();
    void ZoomToggle() override;
    void ZoomDelta(int plus) override;
    void OffsetAdjust(engine::Vector2 adj) override;
    void sliderValue();
    void CamReset();
    bool Busy() const override;

private:
    void Cycle(engine::Animation& anim);
    // The steps of the cycle, one per state.
    void ChamberNextRound(engine::Animation& anim);
    void WorkBolt(engine::Animation& anim);
    void StartReload(engine::Animation& anim);
    void FinishReload(engine::Animation& anim);
    void PlayOnce(const engine::Asset<engine::AudioClip>& sound);
    void EjectShell();
    void FireBullet();
    void LaunchBullet();
    void StartBulletCamera();
    engine::Routine BulletCameraSequence();
    float ZoomPower() const;
    void ShowZoom(float power);
    void SyncSlider();

    bool restKnown_ = false;
    float zoomShown_ = 0.0f;  // the power the zoom read-out shows
};
