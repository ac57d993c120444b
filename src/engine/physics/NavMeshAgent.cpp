#include "engine/physics/NavMeshAgent.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <queue>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/NavMesh.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Queries.h"
#include "engine/reflect/Register.h"

namespace engine {

LS_REGISTER(NavMeshAgent)
void NavMeshAgent::Reflect(TypeBuilder<NavMeshAgent>& t) {
    t.LS_FIELD(speed)
        .LS_FIELD(angularSpeed)
        .LS_FIELD(acceleration)
        .LS_FIELD(stoppingDistance)
        .LS_FIELD(autoBraking)
        .LS_FIELD(radius)
        .LS_FIELD(height)
        .LS_FIELD(baseOffset)
        .LS_FIELD(updatePosition)
        .LS_FIELD(updateRotation)
        .LS_FIELD(isStopped)
        .LS_FIELD(stepHeight)
        .LS_FIELD(maxSlope);
}

namespace {

// How far above and below the agent the ground is looked for.
constexpr float kProbeAbove = 3.0f;
constexpr float kProbeBelow = 6.0f;
// A search never looks at more cells than this (a destination far off or walled in).
constexpr int kMaxExpanded = 8000;

Vector3 Flat(Vector3 v) { return {v.x, 0.0f, v.z}; }

QueryFilter StaticWorld() {
    QueryFilter f;
    f.staticOnly = true;
    f.triggers = false;
    return f;
}

}  // namespace

void NavMeshAgent::OnEnable() { PhysicsWorld::Get().AddAgent(this); }

void NavMeshAgent::OnDisable() {
    PhysicsWorld::Get().RemoveAgent(this);
    velocity_ = Vector3::zero;
}

// --- the grid ---

struct NavMeshAgent::Probes {
    float cellSize, radius, height, stepHeight, maxSlope, probeHeight;
    CellMap<Cell> cells;
    unsigned version = 0;  // the static world the cells were probed in
};

std::vector<std::unique_ptr<NavMeshAgent::Probes>>& NavMeshAgent::AllProbes() {
    static std::vector<std::unique_ptr<Probes>> all;
    return all;
}

void NavMeshAgent::UseProbes(const PhysicsWorld& world) {
    auto mine = [&](const Probes& p) {
        return p.cellSize == cellSize_ && p.radius == radius && p.height == height && p.stepHeight == stepHeight &&
               p.maxSlope == maxSlope && p.probeHeight == probeHeight_;
    };
    if (!probes_ || !mine(*probes_)) {
        auto& all = AllProbes();
        auto it = std::find_if(all.begin(), all.end(), [&](const auto& p) { return mine(*p); });
        if (it == all.end()) {
            all.push_back(std::make_unique<Probes>(Probes{cellSize_, radius, height, stepHeight, maxSlope, probeHeight_, {}, 0}));
            all.back()->version = world.staticVersion();
            it = std::prev(all.end());
        }
        probes_ = it->get();
    }
    if (probes_->version != world.staticVersion()) {
        ForgetChangedCells(world, *probes_);
        probes_->version = world.staticVersion();
    }
}

void NavMeshAgent::CellOf(Vector3 p, int& i, int& j) const {
    i = int(std::floor(p.x / cellSize_));
    j = int(std::floor(p.z / cellSize_));
}

Vector3 NavMeshAgent::CellCenter(int i, int j) const {
    return {(float(i) + 0.5f) * cellSize_, probeHeight_, (float(j) + 0.5f) * cellSize_};
}

float NavMeshAgent::GroundBelow(Vector3 p, bool& found) const {
    Vector3 point, normal;
    found = SurfaceQuery(p + Vector3::up * stepHeight, p + Vector3::down * (stepHeight + 1.0f), StaticWorld(), point, normal);
    return found ? point.y : p.y;
}

NavMeshAgent::Cell NavMeshAgent::Probe(int i, int j) {
    CellMap<Cell>& cells = probes_->cells;
    auto [known, fresh] = cells.try_emplace(Key(i, j));
    if (!fresh) return *known;
    Cell cell;
    const Vector3 c = CellCenter(i, j);
    Vector3 point, normal;
    if (!SurfaceQuery(c + Vector3::up * kProbeAbove, c + Vector3::down * kProbeBelow, StaticWorld(), point, normal)) return cell;
    if (normal.y < std::cos(Mathf::Clamp(maxSlope, 0.0f, 89.0f) * Mathf::Deg2Rad)) return cell;
    cell.ground = point.y;
    // Room for the agent's body above the step height.
    const float r = std::max(radius, 0.05f);
    const float bottom = cell.ground + stepHeight + r;
    const float top = std::max(bottom, cell.ground + height - r);
    const Vector3 base{c.x, 0.0f, c.z};
    cell.walkable = !CapsuleOverlap(base + Vector3::up * bottom, base + Vector3::up * top, r, StaticWorld());
    // The queries above add nothing to the map: the slot made for this cell is still there.
    *cells.find(Key(i, j)) = cell;
    return cell;
}

bool NavMeshAgent::Straight(Vector3 a, Vector3 b) {
    const Vector3 d = Flat(b - a);
    const float length = d.magnitude();
    const int samples = std::max(1, int(std::ceil(length / (cellSize_ * 0.5f))));
    int pi, pj;
    CellOf(a, pi, pj);
    float previous = Probe(pi, pj).ground;
    for (int k = 1; k <= samples; ++k) {
        int i, j;
        CellOf(a + d * (float(k) / float(samples)), i, j);
        if (i == pi && j == pj) continue;
        const Cell cell = Probe(i, j);
        if (!cell.walkable || std::fabs(cell.ground - previous) > stepHeight + cellSize_) return false;
        previous = cell.ground;
        pi = i;
        pj = j;
    }
    return true;
}

void NavMeshAgent::ForgetChangedCells(const PhysicsWorld& world, Probes& probes) {
    std::vector<PhysicsWorld::Box> changed;
    if (!world.StaticChangesSince(probes.version, changed)) {
        probes.cells.clear();
        return;
    }
    // A cell's probe looks straight down its centre and fits the agent's body round it: a
    // change reaches it when its box comes within the body's radius of the centre.
    const float reach = std::max(probes.radius, 0.05f) + 0.01f;
    const float size = probes.cellSize;
    probes.cells.erase_if([&](uint64_t key, const Cell&) {
        const Vector3 c{(float(int32_t(uint32_t(key >> 32))) + 0.5f) * size, 0.0f, (float(int32_t(uint32_t(key))) + 0.5f) * size};
        return std::any_of(changed.begin(), changed.end(), [&](const PhysicsWorld::Box& b) {
            return c.x >= b.min.x - reach && c.x <= b.max.x + reach && c.z >= b.min.z - reach && c.z <= b.max.z + reach;
        });
    });
}

bool NavMeshAgent::Plan() { return planner == Planner::Grid ? PlanOnGrid() : PlanOnMesh(); }

NavAgentShape NavMeshAgent::Shape() const { return {radius, height, stepHeight, maxSlope}; }

bool NavMeshAgent::PlanOnMesh() {
    corners_.clear();
    PhysicsWorld& world = PhysicsWorld::Get();
    NavMesh& mesh = world.NavMeshFor(Shape());
    staticVersion_ = world.staticVersion();
    const Vector3 feet = transform->position() + Vector3::down * baseOffset;
    bool reached = false;
    if (!mesh.FindPath(feet, destination_, corners_, reached)) return false;
    if (reached) {
        bool found;
        Vector3 end = destination_;
        end.y = GroundBelow(destination_, found);
        if (!found) end.y = corners_.back().y;
        corners_.back() = end;
    }
    pathEnd_ = corners_.back();
    return true;
}

bool NavMeshAgent::KeepApart(Vector3 from, Vector3& feet, Vector3 heading, float most) {
    PhysicsWorld& world = PhysicsWorld::Get();
    Vector3 push = Vector3::zero;
    bool onEnd = false;
    for (const NavMeshAgent* other : world.agents()) {
        if (other == this) continue;
        const Vector3 o = other->transform->position() + Vector3::down * other->baseOffset;
        if (std::fabs(o.y - feet.y) >= std::max(height, other->height)) continue;
        const float need = std::max(radius, 0.05f) + std::max(other->radius, 0.05f);
        const Vector3 d = Flat(feet - o);
        const float dist = d.magnitude();
        if (dist >= need) continue;
        const Vector3 away = dist > 1e-4f ? d / dist : -heading;
        push += away * (need - dist);
        // One in the way ahead is also passed sideways, so two walking at each other do not
        // stand still: on the side one is already on, to the right when it is dead ahead.
        const float ahead = -Vector3::Dot(away, heading);
        if (ahead > 0.0f) {
            Vector3 side{heading.z, 0.0f, -heading.x};
            if (Vector3::Dot(away, side) < -1e-3f) side = -side;
            push += side * ((need - dist) * ahead);
        }
        // One sent to the same place that stopped there: this one has arrived as well.
        if (other->hasDestination_ && other->corners_.empty() && Vector3::Distance(Flat(other->pathEnd_), Flat(pathEnd_)) < need)
            onEnd = true;
    }
    if (push.sqrMagnitude() == 0.0f) return false;
    // No jumps: what this step walked into is undone, a crowd that stood on one spot spreads
    // out at walking pace.
    const float length = push.magnitude(), limit = most + Flat(feet - from).magnitude();
    if (length > limit) push *= limit / length;
    feet = world.NavMeshFor(Shape()).Slide(from, feet + push);
    return onEnd;
}

bool NavMeshAgent::PlanOnGrid() {
    corners_.clear();
    PhysicsWorld& world = PhysicsWorld::Get();
    world.FlushJoins();  // colliders waiting to join would change the static world under the grid
    const Vector3 feet = transform->position() + Vector3::down * baseOffset;
    cellSize_ = std::clamp(radius, 0.25f, 1.0f);
    if (std::fabs(feet.y - probeHeight_) > 1.0f) probeHeight_ = feet.y;
    UseProbes(world);
    staticVersion_ = world.staticVersion();

    int si, sj, gi, gj;
    CellOf(feet, si, sj);
    CellOf(destination_, gi, gj);
    // Standing close to a wall puts the agent's own cell out of reach: start from a free one.
    if (!Probe(si, sj).walkable) {
        bool found = false;
        for (int r = 1; r <= 2 && !found; ++r)
            for (int di = -r; di <= r && !found; ++di)
                for (int dj = -r; dj <= r && !found; ++dj)
                    if (Probe(si + di, sj + dj).walkable) {
                        si += di;
                        sj += dj;
                        found = true;
                    }
        if (!found) return false;
    }

    struct Node {
        float f;
        int i, j;
        bool operator<(const Node& o) const { return f > o.f; }
    };
    struct Visit {
        float g;
        uint64_t from;
        bool closed;
    };
    // Kept from plan to plan, emptied at once: only the allocation is shared.
    static CellMap<Visit> visits;
    visits.clear();
    std::priority_queue<Node> open;
    auto h = [&](int i, int j) {
        const float dx = float(std::abs(i - gi)), dz = float(std::abs(j - gj));
        return (std::max(dx, dz) + 0.41421356f * std::min(dx, dz)) * cellSize_;
    };
    visits[Key(si, sj)] = {0.0f, Key(si, sj), false};
    open.push({h(si, sj), si, sj});
    uint64_t best = Key(si, sj);
    float bestH = h(si, sj);
    int expanded = 0;
    bool reached = false;
    while (!open.empty() && expanded < kMaxExpanded) {
        const Node n = open.top();
        open.pop();
        Visit& v = visits[Key(n.i, n.j)];
        if (v.closed) continue;
        v.closed = true;
        const float g = v.g;  // the inserts below may move the entry
        ++expanded;
        const float hn = h(n.i, n.j);
        if (hn < bestH) {
            bestH = hn;
            best = Key(n.i, n.j);
        }
        if (n.i == gi && n.j == gj) {
            reached = true;
            best = Key(n.i, n.j);
            break;
        }
        const float ground = Probe(n.i, n.j).ground;
        // The eight cells around, each looked up once (the diagonals ask for their sides too).
        Cell around[3][3];
        for (int di = -1; di <= 1; ++di)
            for (int dj = -1; dj <= 1; ++dj)
                if (di || dj) around[di + 1][dj + 1] = Probe(n.i + di, n.j + dj);
        for (int di = -1; di <= 1; ++di)
            for (int dj = -1; dj <= 1; ++dj) {
                if (!di && !dj) continue;
                const Cell& next = around[di + 1][dj + 1];
                if (!next.walkable || std::fabs(next.ground - ground) > stepHeight + cellSize_) continue;
                // Diagonals only where both sides are open: no cutting corners of walls.
                if (di && dj && (!around[di + 1][1].walkable || !around[1][dj + 1].walkable)) continue;
                const float cost = g + ((di && dj) ? 1.41421356f : 1.0f) * cellSize_;
                auto [seen, fresh] = visits.try_emplace(Key(n.i + di, n.j + dj), Visit{cost, Key(n.i, n.j), false});
                if (!fresh) {
                    if (seen->closed || seen->g <= cost) continue;
                    *seen = {cost, Key(n.i, n.j), false};
                }
                open.push({cost + h(n.i + di, n.j + dj), n.i + di, n.j + dj});
            }
    }

    // Cells from the end back to the start, then points from the start on.
    std::vector<Vector3> points;
    for (uint64_t k = best;;) {
        const int i = int(int32_t(uint32_t(k >> 32))), j = int(int32_t(uint32_t(k & 0xffffffffu)));
        Vector3 p = CellCenter(i, j);
        p.y = Probe(i, j).ground;
        points.push_back(p);
        const uint64_t from = visits[k].from;
        if (from == k) break;
        k = from;
    }
    std::reverse(points.begin(), points.end());
    if (reached) {
        bool found;
        Vector3 end = destination_;
        end.y = GroundBelow(destination_, found);
        if (!found) end.y = points.back().y;
        points.back() = end;
    }
    pathEnd_ = points.back();

    // Straighten: from each corner go to the farthest point in a free straight line.
    Vector3 anchor = feet;
    std::size_t k = 0;
    while (k < points.size()) {
        std::size_t far = k;
        for (std::size_t m = points.size(); m-- > k + 1;)
            if (Straight(anchor, points[m])) {
                far = m;
                break;
            }
        corners_.push_back(points[far]);
        anchor = points[far];
        k = far + 1;
    }
    return true;
}

// --- the agent ---

bool NavMeshAgent::SetDestination(Vector3 target) {
    // Planning on the mesh is cheap enough to do again each time.
    const bool near = planner == Planner::Grid && hasDestination_ && !corners_.empty() && Vector3::Distance(Flat(target), Flat(pathEnd_)) < cellSize_ &&
                      PhysicsWorld::Get().staticVersion() == staticVersion_;
    destination_ = target;
    hasDestination_ = true;
    if (near) {
        UseProbes(PhysicsWorld::Get());
        // A target that moved a little (a chased player) keeps the path and only moves its end.
        const Vector3 from = corners_.size() > 1 ? corners_[corners_.size() - 2] : transform->position();
        if (Straight(from, target)) {
            bool found;
            Vector3 end = target;
            end.y = GroundBelow(target, found);
            if (!found) end.y = corners_.back().y;
            corners_.back() = end;
            pathEnd_ = end;
            return true;
        }
    }
    return Plan();
}

void NavMeshAgent::ResetPath() {
    corners_.clear();
    hasDestination_ = false;
    velocity_ = Vector3::zero;
}

bool NavMeshAgent::Warp(Vector3 position) {
    transform->SetPosition(position);
    ResetPath();
    return true;
}

float NavMeshAgent::remainingDistance() const {
    if (!hasDestination_) return Mathf::Infinity;
    const Vector3 feet = transform->position() + Vector3::down * baseOffset;
    if (corners_.empty()) return Vector3::Distance(Flat(feet), Flat(pathEnd_));
    float d = Vector3::Distance(Flat(feet), Flat(corners_.front()));
    for (std::size_t k = 1; k < corners_.size(); ++k) d += Vector3::Distance(Flat(corners_[k - 1]), Flat(corners_[k]));
    return d;
}

Vector3 NavMeshAgent::nextPosition() const { return corners_.empty() ? transform->position() : corners_.front(); }

std::vector<Vector3> NavMeshAgent::pathCorners() const {
    std::vector<Vector3> out{transform->position() + Vector3::down * baseOffset};
    out.insert(out.end(), corners_.begin(), corners_.end());
    return out;
}

void NavMeshAgent::Step(float dt) {
    if (dt <= 0.0f) return;
    if (hasDestination_ && !corners_.empty() && PhysicsWorld::Get().staticVersion() != staticVersion_) Plan();
    if (isStopped || corners_.empty()) {
        velocity_ = Vector3::zero;
        return;
    }
    const float current = velocity_.magnitude();
    Vector3 feet = transform->position() + Vector3::down * baseOffset;
    const Vector3 start = feet;
    const float remaining = remainingDistance();
    if (remaining <= std::max(stoppingDistance, 1e-3f)) {
        corners_.clear();
        velocity_ = Vector3::zero;
        return;
    }
    float desired = speed;
    if (autoBraking && corners_.size() == 1)
        desired = std::min(desired, std::sqrt(2.0f * std::max(acceleration, 0.01f) * (remaining - stoppingDistance)));
    const float newSpeed = current < desired ? std::min(desired, current + acceleration * dt) : desired;

    // Walk this step's distance along the corners.
    float budget = std::min(newSpeed * dt, remaining - stoppingDistance);
    Vector3 heading = Vector3::zero;
    while (budget > 0.0f && !corners_.empty()) {
        const Vector3 to = Flat(corners_.front() - feet);
        const float d = to.magnitude();
        if (d > 1e-5f) heading = to / d;
        if (d <= budget) {
            feet = Vector3{corners_.front().x, feet.y, corners_.front().z};
            budget -= d;
            corners_.erase(corners_.begin());
        } else {
            feet += heading * budget;
            budget = 0.0f;
        }
    }
    if (planner == Planner::NavMesh && KeepApart(start, feet, heading, std::max(newSpeed, speed) * dt)) {
        // One sent to the same place stands there already: as near as the crowd lets it come
        // is there.
        if (corners_.size() <= 1) corners_.clear();
    }
    bool found;
    const float ground = GroundBelow(feet, found);
    if (found) feet.y = ground;
    velocity_ = heading * newSpeed;
    if (updatePosition) transform->SetPosition(feet + Vector3::up * baseOffset);
    if (updateRotation && heading.sqrMagnitude() > 0.0f)
        transform->SetRotation(
            Quaternion::RotateTowards(transform->rotation(), Quaternion::LookRotation(heading), angularSpeed * dt));
}

}  // namespace engine
