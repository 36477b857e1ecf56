/*
 * Moves, ages, spawns and removes particles on the CPU. Advance does the work, driven once a frame
 * by Update or in short slices by Simulate, and Spawn makes each new particle with random draws
 * from Next01. Play, Stop, Pause and Clear only change the flags, clock and particle list that
 * Advance reads. The emission flag can end well before the playing flag, so particles already in
 * flight finish their lives.
 */
#include "engine/ui/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Physics2D.h"

namespace engine {

// Copies the settings only: the copy starts with no particles, a stopped clock and its own random
// state.
ParticleSystem::ParticleSystem(const ParticleSystem& o)
    : Behaviour(o),
      duration(o.duration),
      loop(o.loop),
      playOnAwake(o.playOnAwake),
      startDelay(o.startDelay),
      startLifetime(o.startLifetime),
      startSpeed(o.startSpeed),
      startSize(o.startSize),
      startColor(o.startColor),
      gravityModifier(o.gravityModifier),
      rateOverTime(o.rateOverTime),
      bursts(o.bursts),
      shapeRadius(o.shapeRadius),
      maxParticles(o.maxParticles),
      useUnscaledTime(o.useUnscaledTime),
      randomSeed(o.randomSeed) {}

ParticleSystemRenderer* ParticleSystem::renderer() {
    if (auto* r = GetComponent<ParticleSystemRenderer>()) return r;
    return gameObject()->AddComponent<ParticleSystemRenderer>();
}

void ParticleSystem::Awake() {
    // A zero state would stay zero through every xorshift step, so seed 0 becomes 1.
    rng_ = randomSeed != 0 ? randomSeed : 1;
    renderer();
    awoken_ = true;
}

void ParticleSystem::OnEnable() {
    if (playOnAwake && !isPlaying()) Play(false);
}

float ParticleSystem::Next01() {
    // xorshift32: cheap, deterministic per system.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The low 24 bits fit a float exactly; both 0 and 1 can come out.
    return (rng_ & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) {
    std::vector<ParticleSystem*> out{this};
    if (withChildren)
        for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>(false))
            if (p != this) out.push_back(p);
    return out;
}

// A paused system resumes where it was and one still emitting is left alone. Otherwise the clock,
// carry and bursts start over, while living particles stay.
void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* p : Family(withChildren)) {
        if (p->paused_) {
            p->paused_ = false;
            continue;
        }
        if (p->playing_ && p->emitting_) continue;
        p->playing_ = true;
        p->emitting_ = true;
        p->time_ = 0;
        p->emitCarry_ = 0;
        p->cycle_ = 0;
        p->burstDone_.assign(p->bursts.size(), false);
    }
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    for (ParticleSystem* p : Family(withChildren)) {
        p->emitting_ = false;
        p->paused_ = false;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) {
            p->particles_.clear();
            p->playing_ = false;
        }
        // With particles left, playing_ stays true so that Advance keeps moving them; it clears
        // the flag when the last one dies.
        if (p->particles_.empty()) p->playing_ = false;
    }
}

void ParticleSystem::Pause(bool withChildren) {
    for (ParticleSystem* p : Family(withChildren))
        if (p->playing_) p->paused_ = true;
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* p : Family(withChildren)) {
        p->particles_.clear();
        if (!p->emitting_) p->playing_ = false;
    }
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart) {
    for (ParticleSystem* p : Family(withChildren)) {
        if (restart) {
            p->particles_.clear();
            p->playing_ = true;
            p->emitting_ = true;
            p->time_ = 0;
            p->emitCarry_ = 0;
            p->cycle_ = 0;
            p->burstDone_.assign(p->bursts.size(), false);
        }
        // Advance returns at once while paused, so the flag is lifted for the run and set again
        // after it.
        p->paused_ = false;
        float left = std::max(0.0f, t);
        while (left > 1e-6f) {
            // Short slices keep the motion close to frame-by-frame play: t = 0.05 runs as 0.02,
            // 0.02 and 0.01.
            float step = std::min(left, 0.02f);
            p->Advance(step);
            left -= step;
        }
        p->playing_ = true;
        p->paused_ = true;
    }
}

void ParticleSystem::Spawn() {
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    Particle q;
    float a = Next01() * 2 * Mathf::PI;
    // The square root spreads births evenly over the disc: a draw of 0.25 gives half the radius,
    // which encloses a quarter of the area.
    float r = shapeRadius * std::sqrt(Next01());
    Vector3 origin = transform()->position();
    q.position = Vector3(origin.x + std::cos(a) * r, origin.y + std::sin(a) * r, origin.z);
    float d = Next01() * 2 * Mathf::PI;
    q.velocity = Vector3(std::cos(d) * startSpeed, std::sin(d) * startSpeed, 0);
    q.lifetime = std::max(0.0f, startLifetime);
    q.size = startSize;
    q.color = startColor;
    particles_.push_back(q);
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) Spawn();
    // Lets Advance move these particles even when emission is off.
    if (count > 0) playing_ = true;
}

void ParticleSystem::Advance(float dt) {
    if (!playing_ || paused_ || dt <= 0) return;
    Vector2 g = Physics2D::gravity * gravityModifier;
    // Existing particles move before new ones spawn, so a newborn stays at its origin with age 0
    // until the next step.
    for (Particle& q : particles_) {
        q.age += dt;
        q.velocity += Vector3(g.x, g.y, 0) * dt;
        q.position += q.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& q) { return q.age >= q.lifetime; });

    if (burstDone_.size() != bursts.size()) burstDone_.resize(bursts.size(), false);
    if (emitting_) {
        float before = time_;
        time_ += dt;
        float start = std::max(before, startDelay), end = time_;
        if (end > startDelay) {
            float cycleLength = std::max(1e-3f, duration);
            // Emission and bursts inside the part of this step after the delay.
            emitCarry_ += rateOverTime * (end - start);
            // Whole particles spawn and the fraction carries over: at rate 10 and steps of 0.02,
            // each step adds 0.2, about one particle every five steps.
            int n = static_cast<int>(emitCarry_);
            emitCarry_ -= n;
            for (int i = 0; i < n; ++i) Spawn();
            // Time within the current cycle: clock 12, delay 1, length 5 and cycle_ 2 give 1.
            float local = end - startDelay - cycle_ * cycleLength;
            for (size_t b = 0; b < bursts.size(); ++b) {
                if (b < burstDone_.size() && !burstDone_[b] && local >= bursts[b].time) {
                    burstDone_[b] = true;
                    for (int i = 0; i < bursts[b].count; ++i) Spawn();
                }
            }
            // Fixed steps that don't sum exactly still end the cycle on time.
            while (local >= cycleLength - 1e-4f) {
                if (!loop) {
                    emitting_ = false;
                    // local no longer shrinks here, so without the break the loop would not end.
                    break;
                }
                ++cycle_;
                local -= cycleLength;
                // Rearms the bursts for the new cycle.
                burstDone_.assign(bursts.size(), false);
            }
        }
    }
    if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::Update() { Advance(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

}  // namespace engine
