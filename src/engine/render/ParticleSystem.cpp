/*
 * Runs a particle emitter on the CPU and turns its live particles into camera-facing quads. Play,
 * Stop and Pause just set flags and counters; Simulate reads them, first ageing and moving the
 * live particles, then emitting new ones through EmitOne. GetWorldBounds and BuildGeometry read
 * the resulting list without changing it. Positions are stored in world or local space depending
 * on simulateInWorldSpace, so spawning, bounds and drawing must all test that flag the same way.
 */
#include "engine/render/ParticleSystem.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/reflect/Register.h"
#include "engine/render/Camera.h"

namespace engine {

LS_REGISTER(ParticleSystem)
void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
    t.LS_FIELD(playOnAwake)
        .LS_FIELD(loop)
        .LS_FIELD(duration)
        .LS_FIELD(emissionRate)
        .LS_FIELD(burstCount)
        .LS_FIELD(startLifetime)
        .LS_FIELD(startSpeed)
        .LS_FIELD(speedVariation)
        .LS_FIELD(startSize)
        .LS_FIELD(endSizeMultiplier)
        .LS_FIELD(startColor)
        .LS_FIELD(endColor)
        .LS_FIELD(coneAngle)
        .LS_FIELD(shapeRadius)
        .LS_FIELD(gravityModifier)
        .LS_FIELD(drag)
        .LS_FIELD(maxParticles)
        .LS_FIELD(simulateInWorldSpace)
        .LS_METHOD(Play)
        .LS_METHOD(Stop)
        .LS_METHOD(Clear);
}

ParticleSystem::ParticleSystem() {
    material.unlit = true;
    material.blend = BlendMode::Additive;
    material.mainTexture = "Default-Particle";
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    if (playOnAwake) Play();
}

// Does nothing while already emitting, so repeated calls don't restart the cycle. After Pause it
// resumes with the counters intact; after Stop it begins a new cycle, burst included, and keeps
// particles still in flight.
void ParticleSystem::Play() {
    if (playing_ && !stopped_ && !paused_) return;
    if (!playing_ || stopped_) {
        cycleTime_ = 0.0f;
        emitDebt_ = 0.0f;
        burstDone_ = false;
    }
    playing_ = true;
    paused_ = false;
    stopped_ = false;
}

// Clears the pause too, since a paused Simulate returns early and the live particles would never
// finish.
void ParticleSystem::Stop() { stopped_ = true; paused_ = false; }
void ParticleSystem::Pause() { if (playing_) paused_ = true; }
void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

// The state must not be zero, because xorshift would then yield zero forever. The low 24 bits fit
// a float exactly, so the result stays below 1.
float ParticleSystem::Random01() {
    // xorshift32: small, fast and ours alone.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return float(rng_ & 0xFFFFFF) / float(0x1000000);
}

void ParticleSystem::EmitOne() {
    if (int(particles_.size()) >= maxParticles) return;
    // A direction inside the cone around +z: uniform over the cap's area.
    const float half = Mathf::Clamp(coneAngle, 0.0f, 180.0f) * Mathf::Deg2Rad;
    const float cosMin = std::cos(half);
    // Equal steps in z cover equal areas of a sphere. A coneAngle of 25 gives z from about 0.906
    // to 1; 180 gives -1 to 1.
    const float z = 1.0f - Random01() * (1.0f - cosMin);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    const float phi = Random01() * Mathf::PI * 2.0f;
    Vector3 dir{r * std::cos(phi), r * std::sin(phi), z};
    Vector3 start = Vector3::zero;
    if (shapeRadius > 0) {
        Vector3 p;
        // Redraws until the point falls inside the unit ball, which keeps the spread even; the
        // number of random values used therefore varies.
        do p = {Random01() * 2 - 1, Random01() * 2 - 1, Random01() * 2 - 1};
        while (p.sqrMagnitude() > 1.0f);
        start = p * shapeRadius;
    }
    const float speed = startSpeed * (1.0f + (Random01() * 2.0f - 1.0f) * speedVariation);
    Particle pt;
    if (simulateInWorldSpace) {
        pt.position = transform->TransformPoint(start);
        // Rotated but not scaled, so the object's scale leaves the speed alone.
        pt.velocity = transform->rotation() * dir * speed;
    } else {
        pt.position = start;
        pt.velocity = dir * speed;
    }
    // The floor keeps the lifetime above zero, as BuildGeometry divides by it.
    pt.lifetime = std::max(0.01f, startLifetime * (0.8f + 0.4f * Random01()));
    pt.size = startSize * (0.8f + 0.4f * Random01());
    particles_.push_back(pt);
}

void ParticleSystem::Simulate(float dt) {
    if (paused_ || dt <= 0) return;
    // Age and move what is alive.
    const Vector3 gravity = Vector3::down * (9.81f * gravityModifier);
    const float keep = drag > 0 ? std::exp(-drag * dt) : 1.0f;
    std::size_t alive = 0;
    for (Particle& p : particles_) {
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        // Packs survivors towards the front in their old order; the write index never passes the
        // one being read.
        particles_[alive++] = p;
    }
    particles_.resize(alive);

    if (!playing_ || stopped_) {
        // A stopped system counts as playing until its last particle has died.
        if (stopped_ && particles_.empty()) playing_ = false;
        return;
    }
    if (!burstDone_) {
        Emit(burstCount);
        burstDone_ = true;
    }
    cycleTime_ += dt;
    emitDebt_ += emissionRate * dt;
    // Carries fractions between steps: at 20 per second and 0.016 s steps the debt grows by 0.32,
    // so the fourth step reaches 1.28, emits one and keeps 0.28. Particles refused at maxParticles
    // are still paid for, so no backlog builds up.
    while (emitDebt_ >= 1.0f) {
        EmitOne();
        emitDebt_ -= 1.0f;
    }
    if (cycleTime_ >= duration) {
        if (loop) {
            // Keeps the overshoot, so 1.016 with a duration of 1 becomes 0.016; the next burst
            // comes with the following Simulate call.
            cycleTime_ -= duration;
            burstDone_ = false;
        } else {
            stopped_ = true;
        }
    }
}

bool ParticleSystem::GetWorldBounds(Bounds& out) const {
    if (particles_.empty()) return false;
    auto world = [&](const Vector3& p) { return simulateInWorldSpace ? p : transform->TransformPoint(p); };
    Bounds b{world(particles_[0].position), Vector3::zero};
    float biggest = 0;
    for (const Particle& p : particles_) {
        b.Encapsulate(world(p.position));
        biggest = std::max(biggest, p.size * std::max(1.0f, endSizeMultiplier));
    }
    // A quad's corner lies about 0.71 of its size from the centre, so padding by the full size
    // covers it at any camera angle.
    b.extents += Vector3::one * biggest;
    out = b;
    return true;
}

bool ParticleSystem::BuildGeometry(const Camera& camera, Mesh& out) const {
    if (particles_.empty()) return false;
    const Vector3 right = camera.transform->right(), up = camera.transform->up();
    const Vector3 toEye = -camera.transform->forward();
    for (const Particle& p : particles_) {
        const float t = p.age / p.lifetime;
        const float half = 0.5f * p.size * Mathf::Lerp(1.0f, endSizeMultiplier, t);
        const Color c = Color::Lerp(startColor, endColor, t);
        const Vector3 centre = simulateInWorldSpace ? p.position : transform->TransformPoint(p.position);
        const Vector3 r = right * half, u = up * half;
        // Indices start after whatever the mesh already holds: the second quad in an empty mesh
        // uses 4, 5, 6 and 4, 6, 7.
        const uint32_t base = uint32_t(out.vertices.size());
        // Clockwise as the camera sees it: bottom-left, top-left, top-right, bottom-right.
        const Vector3 corners[4] = {centre - r - u, centre - r + u, centre + r + u, centre + r - u};
        const Vector2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        for (int k = 0; k < 4; ++k) {
            out.vertices.push_back(corners[k]);
            out.normals.push_back(toEye);
            out.uv.push_back(uvs[k]);
            out.colors.push_back(c);
        }
        out.triangles.insert(out.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    return true;
}

}  // namespace engine
