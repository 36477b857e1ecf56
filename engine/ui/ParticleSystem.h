#pragma once
// A particle system that keeps its particles for drawing and tests: it emits rateOverTime
// particles a second (and its bursts) for `duration` seconds after startDelay, again and
// again when it loops; each particle lives startLifetime seconds, flying from the object
// (within shapeRadius) outwards at startSpeed, pulled by gravity x gravityModifier.
// isPlaying is true from Play until it has stopped emitting and its last particle died;
// Stop ends the emission (and clears with StopEmittingAndClear). Its ParticleSystemRenderer
// (added with it when missing) holds the sorting layer and order. Random draws come from
// its own seeded source, so particles never disturb the game's random sequence.
#include <cstdint>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/ui/Renderer.h"

namespace engine {

class ParticleSystemRenderer : public Renderer {
public:
    ParticleSystemRenderer() = default;
    ParticleSystemRenderer(const ParticleSystemRenderer&) = default;
    VEX_COMPONENT_CLONE(ParticleSystemRenderer)

    template <class F>
    static void DescribeFields(F& f) {
        Renderer::DescribeFields(f);
    }
};

enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };

class ParticleSystem : public Behaviour {
public:
    struct Burst {
        float time = 0;
        int count = 10;

        template <class F>
        static void DescribeFields(F& f) {
            f.Field("time", &Burst::time);
            f.Field("count", &Burst::count);
        }
    };
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 1;
        Color color;
    };

    ParticleSystem() = default;
    ParticleSystem(const ParticleSystem& other);
    VEX_COMPONENT_CLONE(ParticleSystem)

    float duration = 5;
    bool loop = true;
    bool playOnAwake = true;
    float startDelay = 0;
    float startLifetime = 5;
    float startSpeed = 5;
    float startSize = 1;
    Color startColor = Color::white();
    float gravityModifier = 0;
    float rateOverTime = 10;
    std::vector<Burst> bursts;
    float shapeRadius = 0;
    int maxParticles = 1000;
    bool useUnscaledTime = false;
    uint32_t randomSeed = 1;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Runs t seconds at once (from the start when restart) and leaves the system paused.
    void Simulate(float t, bool withChildren = true, bool restart = true);
    void Emit(int count);

    bool isPlaying() const { return playing_ && !paused_ && (emitting_ || !particles_.empty()); }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !playing_ && particles_.empty() && !paused_; }
    bool isEmitting() const { return playing_ && emitting_ && !paused_; }
    float time() const { return time_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    ParticleSystemRenderer* renderer();

    // Advances by dt seconds (the frame does this by itself).
    void Advance(float dt);

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("duration", &ParticleSystem::duration);
        f.Field("loop", &ParticleSystem::loop);
        f.Field("playOnAwake", &ParticleSystem::playOnAwake);
        f.Field("startDelay", &ParticleSystem::startDelay);
        f.Field("startLifetime", &ParticleSystem::startLifetime);
        f.Field("startSpeed", &ParticleSystem::startSpeed);
        f.Field("startSize", &ParticleSystem::startSize);
        f.Field("startColor", &ParticleSystem::startColor);
        f.Field("gravityModifier", &ParticleSystem::gravityModifier);
        f.Field("rateOverTime", &ParticleSystem::rateOverTime);
        f.Field("bursts", &ParticleSystem::bursts);
        f.Field("shapeRadius", &ParticleSystem::shapeRadius);
        f.Field("maxParticles", &ParticleSystem::maxParticles);
        f.Field("useUnscaledTime", &ParticleSystem::useUnscaledTime);
        f.Field("randomSeed", &ParticleSystem::randomSeed);
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    std::vector<ParticleSystem*> Family(bool withChildren);
    float Next01();
    void Spawn();

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool paused_ = false;
    bool emitting_ = false;
    float time_ = 0;
    float emitCarry_ = 0;
    int cycle_ = 0;
    std::vector<bool> burstDone_;
    uint32_t rng_ = 1;
    bool awoken_ = false;
};

}  // namespace engine
