/*
 * Simulates short-lived particles in one reserved array. Play empties the array and emits a burst;
 * Update then ages, moves and compacts the particles each frame, and either emits again when
 * looping or ends playback once none are left. Enabling and disabling the renderer drive Play and
 * Stop. Random draws come from a generator seeded by instanceId().
 */
#include "engine/render/ParticleBurst.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace kx {

// Copies the settings but not the live particles, timer or playing state, so a copy starts idle.
// The list is written by hand: a new setting must be added here or copies will silently keep its
// default.
ParticleBurst::ParticleBurst(const ParticleBurst& other)
    : Cloneable(other),
      burstCount(other.burstCount),
      maxParticles(other.maxParticles),
      lifetime(other.lifetime),
      speed(other.speed),
      startSize(other.startSize),
      endSizeFactor(other.endSizeFactor),
      startColor(other.startColor),
      endColor(other.endColor),
      direction(other.direction),
      spreadAngle(other.spreadAngle),
      emitRadius(other.emitRadius),
      gravity(other.gravity),
      drag(other.drag),
      playOnEnable(other.playOnEnable),
      loop(other.loop),
      loopInterval(other.loopInterval),
      useUnscaledTime(other.useUnscaledTime),
      blend(other.blend),
      texture(other.texture),
      rng_(static_cast<std::uint32_t>(instanceId() * 2654435761u)) {}

void ParticleBurst::Reserve() {
    // The clamp is written back to the public field, so a negative limit reads as 0 afterwards.
    maxParticles = std::clamp(maxParticles, 0, 100000);
    if (particles_.capacity() < static_cast<size_t>(maxParticles))
        particles_.reserve(static_cast<size_t>(maxParticles));
}

void ParticleBurst::Awake() {
    rng_.InitState(static_cast<std::uint32_t>(instanceId() * 2654435761u));
    Reserve();
}

void ParticleBurst::OnRendererEnable() {
    if (playOnEnable) Play();
}

void ParticleBurst::OnRendererDisable() { Stop(); }

void ParticleBurst::Play() {
    Reserve();
    // Clearing keeps the capacity, so replaying reuses the same storage.
    particles_.clear();
    sinceEmit_ = 0;
    playing_ = true;
    Emit(burstCount);
}

void ParticleBurst::Stop() {
    particles_.clear();
    playing_ = false;
}

void ParticleBurst::Emit(int count) {
    Reserve();  // maxParticles may have grown since: grow once now, not mid-burst
    const Vector3 origin = transform().position();
    // Normalizing a zero direction would give NaN, so a near-zero one falls back to up.
    Vector3 axis = glm::length(direction) > 1e-6f ? glm::normalize(direction) : Vector3(0, 1, 0);
    // A basis around the axis for the cone.
    const Vector3 helper = std::abs(axis.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0);
    const Vector3 t1 = glm::normalize(glm::cross(axis, helper));
    const Vector3 t2 = glm::cross(axis, t1);
    // The cosine bounds the cap: 0 degrees gives 1 (the axis only), 90 gives 0 (a hemisphere) and
    // 180 gives -1 (the full sphere).
    const float cosMax = std::cos(std::clamp(spreadAngle, 0.0f, 180.0f) * Deg2Rad);
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        // Uniform over the cone's cap of the unit sphere.
        const float z = rng_.Range(cosMax, 1.0f);
        const float phi = rng_.Range(0.0f, 6.2831853f);
        const float r = std::sqrt(std::max(0.0f, 1 - z * z));
        const Vector3 dir = axis * z + t1 * (r * std::cos(phi)) + t2 * (r * std::sin(phi));
        Particle p{};
        p.position = origin + dir * (emitRadius * rng_.value());
        p.velocity = dir * rng_.Range(std::min(speed.x, speed.y), std::max(speed.x, speed.y));
        p.age = 0;
        // Taking min and max accepts ranges given in either order; the floor of 0.01 keeps ColorOf
        // from dividing by zero.
        p.lifetime = std::max(0.01f, rng_.Range(std::min(lifetime.x, lifetime.y), std::max(lifetime.x, lifetime.y)));
        p.size = rng_.Range(std::min(startSize.x, startSize.y), std::max(startSize.x, startSize.y));
        p.rotation = rng_.Range(0.0f, 360.0f);
        p.spin = rng_.Range(-180.0f, 180.0f);
        particles_.push_back(p);
    }
}

void ParticleBurst::Update() {
    if (!playing_) return;
    const float dt = useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    // With time stopped, nothing ages and no loop burst is due.
    if (dt <= 0) return;
    // Drag 1.5 over 0.1 s keeps 0.85 of the velocity. Long steps stop at 0, since a negative
    // factor would reverse the motion.
    const float keep = std::max(0.0f, 1 - drag * dt);
    size_t w = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
        // Survivors slide down over expired entries in order; w never passes i, so no unread
        // particle is overwritten.
        particles_[w++] = p;
    }
    particles_.resize(w);
    if (loop) {
        sinceEmit_ += dt;
        if (sinceEmit_ >= std::max(0.01f, loopInterval)) {
            // Restarting from zero means at most one burst per update, however long the step.
            sinceEmit_ = 0;
            Emit(burstCount);
        }
    } else if (particles_.empty()) {
        playing_ = false;
    }
}

Color ParticleBurst::ColorOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return glm::mix(startColor, endColor, t);
}

}  // namespace kx
