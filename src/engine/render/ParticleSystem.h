#pragma once
// A small particle emitter for muzzle glow, hit sparks, explosions and fire: particles leave
// the object in a cone around its forward axis, fly, grow or shrink and fade over their life,
// and draw as camera-facing soft dots. It plays when it becomes active (playOnAwake), so a
// scene shows an effect by activating its object. Simulation runs on scaled time, so slow
// motion slows the sparks too. Its random numbers are its own: effects never shift the
// game's seeded random sequence.
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Renderer.h"

namespace engine {

class ParticleSystem : public Renderer {
    LS_OBJECT(ParticleSystem, Renderer)
public:
    ParticleSystem();

    bool playOnAwake = true;
    bool loop = true;
    float duration = 1.0f;       // one cycle of emission, seconds
    float emissionRate = 20.0f;  // particles per second while playing
    int burstCount = 0;          // particles emitted at once at the start of each cycle
    float startLifetime = 1.0f;
    float startSpeed = 3.0f;
    float speedVariation = 0.3f;  // fraction of startSpeed, random either way
    float startSize = 0.3f;
    float endSizeMultiplier = 1.0f;  // size at the end of life, times startSize
    Color startColor = Color::white;
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float coneAngle = 25.0f;      // half angle around the forward axis; 180 for all around
    float shapeRadius = 0.0f;     // particles start inside this sphere
    float gravityModifier = 0.0f; // times 9.81 m/s² downwards
    float drag = 0.0f;            // per second, slows particles down
    int maxParticles = 500;
    bool simulateInWorldSpace = true;

    void OnEnable() override;

    void Play();
    void Stop();   // no new particles; the live ones finish
    void Pause();
    void Clear();  // removes the live particles
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    bool isEmitting() const { return playing_ && !stopped_; }
    // Still has particles or will emit more.
    bool IsAlive() const { return !particles_.empty() || isEmitting(); }
    int particleCount() const { return int(particles_.size()); }
    float time() const { return cycleTime_; }
    void SetRandomSeed(uint32_t seed) { rng_ = seed ? seed : 1u; }

    void Simulate(float deltaTime) override;
    bool GetWorldBounds(Bounds& out) const override;
    bool BuildGeometry(const Camera& camera, Mesh& out) const override;

    struct Particle {
        Vector3 position;  // world space (local space when simulateInWorldSpace is off)
        Vector3 velocity;
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 1.0f;
    };
    const std::vector<Particle>& particles() const { return particles_; }

private:
    float Random01();
    void EmitOne();

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool paused_ = false;
    bool stopped_ = false;
    float cycleTime_ = 0.0f;
    float emitDebt_ = 0.0f;
    bool burstDone_ = false;
    uint32_t rng_ = 0x9E3779B9u;
};

}  // namespace engine
