#pragma once
// One weapon of the character kit's player, on its own object in PlayerWeapons' weaponOrder:
// a hit-scan gun (rifle or pistol) with a magazine and reserve, a grenade that is thrown, or
// a melee weapon. PlayerWeapons drives the one in hand from the player's input.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/Physics.h"
#include "engine/scene/LayerMask.h"

enum class WeaponKind { HitScan, Grenade, Melee };
enum class WeaponFireMode { Semi, Auto };

class WeaponBehavior : public engine::MonoBehaviour {
    LS_OBJECT(WeaponBehavior, engine::MonoBehaviour)
public:
    // Declared for the game's soldiers to read; nothing in the kit raises it.
    static inline bool isShoot = false;
    // Run for every object a shot or strike hits, before the damage is sent to it.
    static inline std::vector<std::function<void(engine::GameObject*)>> onShotHit;

    bool haveWeapon = true;           // carried by the player
    std::string weaponName;
    WeaponKind kind = WeaponKind::HitScan;
    WeaponFireMode fireMode = WeaponFireMode::Semi;
    bool fireModeSwitchable = false;  // the fire-mode control swaps semi and auto
    float damage = 25.0f;
    float range = 300.0f;
    float fireRate = 8.0f;            // shots per second at most
    float spread = 0.5f;              // half-angle of the shot cone, degrees
    float force = 0.0f;               // impulse pushed into rigid bodies that are hit
    int bulletsPerClip = 30;          // magazine size
    int bulletsLeft = 30;             // in the magazine
    int ammo = 90;                    // in reserve; for grenades, the grenades left
    float reloadTime = 1.5f;          // seconds of game time
    engine::LayerMask hitMask = engine::Physics::DefaultRaycastLayers;
    // Grenades.
    engine::Ref<engine::GameObject> projectile;  // thrown copy; a bare object when unset
    float throwSpeed = 14.0f;
    float fuseTime = 2.5f;
    float blastRadius = 6.0f;

    // One shot, throw or strike along the aim, if the weapon can (ammunition, rate, not
    // reloading). An empty magazine starts a reload when there is reserve.
    bool Fire();
    // Starts a reload; false when there is nothing to reload or it is reloading already.
    bool Reload();
    void CancelReload() { reloading_ = false; }
    // Finishes a reload whose time has come; PlayerWeapons calls it every frame.
    void Tick();
    bool reloading() const { return reloading_; }
    bool canFire() const;

    // The object hit last, and where (a shot that hit nothing leaves it empty).
    engine::Ref<engine::GameObject> lastHitObject;
    engine::Vector3 lastHitPoint;

    // Sets where shots start and which colliders they pass through (the player's own).
    void SetAim(engine::Transform* aim, engine::Transform* ownerRoot);

    // The nearest hit along the ray that is not part of `ignore` (triggers are passed).
    static bool NearestHit(engine::Vector3 origin, engine::Vector3 direction, float maxDistance, int mask,
                           const engine::Transform* ignore, engine::RaycastHit& hit);
    // A random direction within `degrees` of `forward`.
    static engine::Vector3 Scatter(engine::Vector3 forward, float degrees);
    // Hooks, then "ApplyDamage" to the hit object and its parents.
    static void DamageHit(const engine::RaycastHit& hit, engine::Vector3 direction, float damage, float force);

private:
    bool Shoot();
    bool Strike();
    void HitAlong(engine::Vector3 direction);
    bool Throw();

    engine::Ref<engine::Transform> aim_;
    engine::Ref<engine::Transform> ownerRoot_;
    float nextFireTime_ = 0.0f;
    float reloadEnd_ = 0.0f;
    bool reloading_ = false;
};

// A thrown grenade: flies under gravity, bounces off what it meets, and when its fuse runs
// out sends "ApplyDamage" to everything within its blast radius, less with distance.
class Grenade : public engine::MonoBehaviour {
    LS_OBJECT(Grenade, engine::MonoBehaviour)
public:
    engine::Vector3 velocity;
    float damage = 100.0f;            // at the centre of the blast
    float blastRadius = 6.0f;
    float fuseTime = 2.5f;
    float bounciness = 0.35f;
    float gravity = 9.81f;
    engine::LayerMask blastMask = engine::Physics::DefaultRaycastLayers;
    engine::Ref<engine::Transform> thrower;  // its colliders never stop the flight

    void FixedUpdate() override;
    void Update() override;
    // Blows up now.
    void Explode();
    bool exploded() const { return exploded_; }

private:
    float age_ = 0.0f;
    bool resting_ = false;
    bool exploded_ = false;
};
