#pragma once
// The rifle kit's target damage receiver, on the root of a target (an enemy, an animal). The
// target's vital hit zones call ApplyDamage; once its hit points reach 0 it dies:
//   1. the first time only: `KilledAnimal` goes up by one, the `onKilled` hooks run, the
//      static `isDead` and the target's own dead mark are set, then the `onMarkedDead` hooks
//      run;
//   2. on every hit from then on, the first one included: if `deadbodyModel` has a body at the
//      hit's part code, a copy of it is left at the target's place, its parts posed like the
//      target's, shoved by the hit's velocity; the listener's pause is lifted, and the target
//      is hidden at once and destroyed a second later. Without a body for that part code the
//      target stays as it is.
// The hooks are where the game reports a kill (objectives, level end, slow motion...); they
// get the target and the part code of the hit that killed it.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"

class DamageManager : public engine::MonoBehaviour {
    LS_OBJECT(DamageManager, engine::MonoBehaviour)
public:
    int HP = 100;
    // The bodies left behind, by hit-part code (an unset entry leaves none).
    std::vector<engine::Ref<engine::GameObject>> deadbodyModel;

    // Targets killed so far (the game resets it), and whether a target has died since the
    // last one started.
    static inline int KilledAnimal = 0;
    static inline bool isDead = false;

    using DeathHook = std::function<void(DamageManager& target, int partCode)>;
    static inline std::vector<DeathHook> onKilled;      // after the count, before the dead marks
    static inline std::vector<DeathHook> onMarkedDead;  // right after the dead marks

    void Start() override;
    // The distance of the shot is part of the call the hit zones make; the kit does not use it.
    void ApplyDamage(int damage, engine::Vector3 velocity, float distance, int partCode);

    bool dead() const { return dead_; }
    // The last body this target left, or null.
    engine::GameObject* deadBody() const { return deadBody_.get(); }

private:
    void Killed(int partCode);
    void LeaveBody(int partCode, engine::Vector3 velocity);
    static void RunHooks(const std::vector<DeathHook>& hooks, DamageManager& target, int partCode);

    bool dead_ = false;
    engine::Ref<engine::GameObject> deadBody_;
};
