/*
 * Runs a soldier as a state machine that is decided afresh in each Update. Update looks for the
 * player, records a sighting, picks a state by priority and calls Enter only when it differs from
 * the current one; the state's own action then runs. Enter sets up the agent and animator, while
 * GoTo hands out paths and remembers the last one through hasDestination_. Sight and shots both go
 * through WeaponBehavior::NearestHit with the same mask, so what blocks the view also stops a
 * bullet.
 */
#include "kits/character/AI.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/NavMeshAgent.h"
#include "engine/reflect/Register.h"
#include "kits/character/FPSPlayer.h"
#include "kits/character/WeaponBehavior.h"

using namespace engine;

LS_REGISTER(WaypointGroup)
void WaypointGroup::Reflect(TypeBuilder<WaypointGroup>& t) {
    t.LS_FIELD(wayPoints);
}

LS_REGISTER(AI)
void AI::Reflect(TypeBuilder<AI>& t) {
    TypeRegistry::AddEnum(typeid(AIState), {"Idle", "Patrol", "Chase", "Search", "Attack", "Follow"});
    t.LS_FIELD(huntPlayer)
        .LS_FIELD(patrolOnce)
        .LS_FIELD(followPlayer)
        .LS_FIELD(waypointGroup)
        .LS_FIELD(agent)
        .LS_FIELD(AnimatorComponent)
        .LS_FIELD(playerObj)
        .LS_FIELD(walkSpeed)
        .LS_FIELD(runSpeed)
        .LS_FIELD(sightRange)
        .LS_FIELD(fieldOfView)
        .LS_FIELD(eyeHeight)
        .LS_FIELD(shootRange)
        .LS_FIELD(damage)
        .LS_FIELD(fireRate)
        .LS_FIELD(inaccuracy)
        .LS_FIELD(loseSightTime)
        .LS_FIELD(followDistance)
        .LS_FIELD(waypointReach)
        .LS_FIELD(turnSpeed)
        .LS_FIELD(sightMask);
}

std::vector<Vector3> WaypointGroup::Points() const {
    std::vector<Vector3> out;
    // A list with entries wins even if all of them are empty references: the route is then empty
    // and the children are not used.
    if (!wayPoints.empty()) {
        for (const Ref<Transform>& p : wayPoints)
            if (p) out.push_back(p->position());
        return out;
    }
    for (const Transform* child : transform->children()) out.push_back(child->position());
    return out;
}

namespace {

constexpr float kRepathDistance = 0.75f;  // a target that moved this far gets a new path

// Distance on the ground plane, so a waypoint placed above or below the soldier's origin can still
// be reached.
float Flat(Vector3 a, Vector3 b) {
    a.y = b.y = 0.0f;
    return Vector3::Distance(a, b);
}

}  // namespace

void AI::Start() {
    if (!agent) agent = GetComponent<NavMeshAgent>();
    if (!AnimatorComponent) AnimatorComponent = GetComponentInChildren<Animator>();
    started_ = true;
    // Enter runs even for Idle, the initial state, because the agent and animator have not been
    // set up yet.
    Enter(RouteLeft() ? AIState::Patrol : AIState::Idle);
}

void AI::OnDisable() {
    if (NavMeshAgent* a = agent.get(); a && a->isActiveAndEnabled()) a->ResetPath();
    // Forgetting the destination makes GoTo request a path again after re-enabling, even to the
    // same point.
    hasDestination_ = false;
}

// Looks again whenever the reference is empty, so a player that appears later is picked up.
// CanSeePlayer reads playerObj directly, which is why Update calls this first.
GameObject* AI::Player() {
    if (!playerObj && FPSPlayer::instance) playerObj = FPSPlayer::instance->gameObject;
    return playerObj.get();
}

Vector3 AI::Eye() const { return transform->position() + Vector3::up * eyeHeight; }

Vector3 AI::AimPoint(const GameObject* player) const {
    // The chest: a little under the eye, or the object's centre without the kit's player.
    if (const FPSPlayer* fps = player->GetComponent<FPSPlayer>()) return fps->EyePosition() + Vector3::down * 0.4f;
    return player->transform()->position();
}

bool AI::PlayerAlive(const GameObject* player) const {
    if (!player || !player->activeInHierarchy()) return false;
    // An object without FPSPlayer counts as alive for as long as it is active.
    const FPSPlayer* fps = player->GetComponent<FPSPlayer>();
    return !fps || !fps->dead();
}

// Last seen at 10 s with loseSightTime 6, the soldier stays alert until 16 s. Without seenOnce_,
// the initial lastSeen_ of 0 would pass for a sighting at the start of the game.
bool AI::Alerted() const { return huntPlayer || (seenOnce_ && Time::time - lastSeen_ < loseSightTime); }

bool AI::CanSeePlayer() const {
    const GameObject* player = playerObj.get();
    if (!PlayerAlive(player)) return false;
    const Vector3 eye = Eye();
    const Vector3 to = AimPoint(player) - eye;
    const float distance = to.magnitude();
    if (distance > sightRange || distance <= 0.0f) return false;
    if (!Alerted()) {
        Vector3 ahead = transform->forward(), flat = to;
        ahead.y = flat.y = 0.0f;
        // The field of view is split about the forward direction: 140 degrees allows 70 to each
        // side. Height is ignored, and a player straight above or below passes.
        if (flat.sqrMagnitude() > 1e-6f && Vector3::Angle(ahead, flat) > fieldOfView * 0.5f) return false;
    }
    RaycastHit hit;
    // The ray runs 0.5 past the aim point, and the first thing it meets must belong to the player;
    // anything nearer blocks the view.
    return WeaponBehavior::NearestHit(eye, to, distance + 0.5f, sightMask, transform, hit) &&
           hit.collider->transform->IsChildOf(player->transform());
}

void AI::SetAnimation(bool attack, int animState) {
    Animator* anim = AnimatorComponent.get();
    if (!anim) return;
    // A negative animState_ means nothing has been sent yet, so the first call sends Attack even
    // when it is false.
    if (attack != animAttack_ || animState_ < 0) anim->SetBool("Attack", attack);
    if (animState != animState_) anim->SetInteger("AnimState", animState);
    animAttack_ = attack;
    animState_ = animState;
}

void AI::Enter(AIState next) {
    state_ = next;
    // Makes the new state's first GoTo request a path instead of taking the old destination as
    // good enough.
    hasDestination_ = false;
    NavMeshAgent* a = agent.get();
    if (a) {
        a->isStopped = next == AIState::Idle || next == AIState::Attack;
        a->stoppingDistance = next == AIState::Follow ? followDistance : 0.0f;
        if (next == AIState::Patrol) a->speed = walkSpeed;
        else if (next != AIState::Idle && next != AIState::Attack) a->speed = runSpeed;
    }
    switch (next) {
        case AIState::Idle: SetAnimation(false, 0); break;
        case AIState::Patrol: SetAnimation(false, 1); break;
        case AIState::Attack:
            SetAnimation(true, 0);
            // A moment to take aim before the first shot.
            nextShot_ = Time::time + (fireRate > 0.0f ? 0.5f / fireRate : 0.0f);
            break;
        default: SetAnimation(false, 2); break;
    }
}

void AI::GoTo(Vector3 point) {
    NavMeshAgent* a = agent.get();
    if (!a || !a->isActiveAndEnabled()) return;
    // Measured from the last point sent, so small moves add up: after two steps of 0.5 in one
    // direction the gap is 1.0 and a new path goes out.
    if (hasDestination_ && Vector3::Distance(point, destination_) < kRepathDistance) return;
    destination_ = point;
    hasDestination_ = true;
    a->isStopped = false;
    a->SetDestination(point);
}

// Also adopts a changed waypointGroup, so it must run before Patrol, which reads route_. The index
// survives a chase, and the soldier resumes at the waypoint it was heading for.
bool AI::RouteLeft() {
    WaypointGroup* group = waypointGroup.get();
    if (group != route_.get()) {
        // A new route starts from its first point.
        route_ = group;
        waypoint_ = 0;
        patrolDone_ = false;
        hasDestination_ = false;
    }
    return group && !patrolDone_ && !group->Points().empty();
}

void AI::Patrol() {
    const std::vector<Vector3> points = route_ ? route_->Points() : std::vector<Vector3>{};
    if (points.empty()) return;
    // The route may have lost points since the last frame.
    waypoint_ = Mathf::Clamp(waypoint_, 0, int(points.size()) - 1);
    if (Flat(transform->position(), points[std::size_t(waypoint_)]) <= waypointReach) {
        if (waypoint_ + 1 < int(points.size())) ++waypoint_;
        else if (patrolOnce) {
            // Set before going idle; otherwise RouteLeft would send the soldier back on patrol in
            // the next Update.
            patrolDone_ = true;
            Enter(AIState::Idle);
            return;
        } else waypoint_ = 0;
        // The next point gets its own path even if it lies within kRepathDistance of the last one.
        hasDestination_ = false;
    }
    GoTo(points[std::size_t(waypoint_)]);
}

void AI::Shoot(GameObject* player) {
    ++shotsFired_;
    const Vector3 eye = Eye();
    const Vector3 direction = WeaponBehavior::Scatter(AimPoint(player) - eye, inaccuracy);
    RaycastHit hit;
    // Shots carry half as far again as shootRange: 25 gives 37.5. A miss still counts in
    // shotsFired_.
    if (!WeaponBehavior::NearestHit(eye, direction, shootRange * 1.5f, sightMask, transform, hit)) return;
    hit.collider->gameObject->SendMessageUpwards("ApplyDamage", damage, SendMessageOptions::DontRequireReceiver);
}

void AI::Attack(GameObject* player) {
    // Turn to face the player while standing.
    Vector3 to = player->transform()->position() - transform->position();
    to.y = 0.0f;
    if (to.sqrMagnitude() > 1e-6f) {
        const Quaternion want = Quaternion::LookRotation(to.normalized());
        transform->SetRotation(Quaternion::RotateTowards(transform->rotation(), want, turnSpeed * Time::deltaTime));
    }
    // Only the timer holds back a shot. Its direction comes from the eye and the aim point, so it
    // does not wait for the turn to finish.
    if (Time::time < nextShot_) return;
    // A fireRate of 1.2 gives about 0.83 s between shots; zero or less gives no delay, so a shot
    // goes out on each Update spent attacking.
    nextShot_ = Time::time + (fireRate > 0.0f ? 1.0f / fireRate : 0.0f);
    Shoot(player);
}

void AI::Update() {
    if (!started_) return;
    GameObject* player = Player();
    const bool alive = PlayerAlive(player);
    const bool sees = CanSeePlayer();
    // Sight implies a living player, so the pointer is valid here.
    if (sees) {
        lastSeen_ = Time::time;
        lastKnown_ = player->transform()->position();
        seenOnce_ = true;
    }
    const float distance = player ? Vector3::Distance(Eye(), AimPoint(player)) : Mathf::Infinity;

    AIState next;
    // Order matters: following comes before any hostile state, and Search is reached only when the
    // player is neither seen nor hunted.
    if (followPlayer && alive) next = AIState::Follow;
    else if (followPlayer) next = AIState::Idle;
    else if (sees && distance <= shootRange) next = AIState::Attack;
    else if (sees || (huntPlayer && alive)) next = AIState::Chase;
    else if (alive && Alerted()) next = AIState::Search;
    else next = RouteLeft() ? AIState::Patrol : AIState::Idle;
    // Entering Attack again on each frame would keep pushing nextShot_ ahead, and the soldier
    // would never fire.
    if (next != state_) Enter(next);

    switch (state_) {
        case AIState::Patrol: Patrol(); break;
        case AIState::Chase: GoTo(player->transform()->position()); break;
        case AIState::Search: GoTo(lastKnown_); break;
        case AIState::Attack: Attack(player); break;
        case AIState::Follow: {
            GoTo(player->transform()->position());
            const NavMeshAgent* a = agent.get();
            const bool moving = a && a->velocity().sqrMagnitude() > 0.01f;
            // Overrides the running animation set by Enter, so a follower that has caught up
            // stands still.
            SetAnimation(false, moving ? 2 : 0);
            break;
        }
        case AIState::Idle: break;
    }
}
