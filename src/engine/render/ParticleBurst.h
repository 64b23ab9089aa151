#pragma once
// A burst of CPU-simulated particles drawn as camera-facing quads (additive or alpha blended).
// Play() emits `burstCount` particles at the object's position; they fly out in a cone around
// `direction`, fall with `gravity`, shrink and fade over their lifetime. With playOnEnable (the
// default) re-activating the object restarts the burst, which is how effect pools reuse it.
// The pool holds maxParticles; nothing is allocated after the first Play (or Awake).
// Times in seconds (scaled unless useUnscaledTime), distances in world units, angles in degrees.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace kx {

class Texture;

class ParticleBurst final : public Cloneable<ParticleBurst, Renderer> {
public:
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age;
        float lifetime;
        float size;
        float rotation;  // degrees
        float spin;      // degrees per second
    };

    ParticleBurst() : Cloneable(RendererKind::Particles) {}
    ParticleBurst(const ParticleBurst& other);

    int burstCount = 24;
    int maxParticles = 64;
    Vector2 lifetime{0.4f, 0.9f};  // min, max
    Vector2 speed{2.0f, 5.0f};     // min, max
    Vector2 startSize{0.12f, 0.28f};
    float endSizeFactor = 0.2f;  // size at the end of life, as a share of the start size
    Color startColor{1, 0.9f, 0.4f, 1};
    Color endColor{1, 0.5f, 0.1f, 0};
    Vector3 direction{0, 1, 0};
    float spreadAngle = 180;  // half-angle of the cone; 180 = every direction
    float emitRadius = 0.05f;
    Vector3 gravity{0, -6, 0};
    float drag = 1.5f;  // share of the velocity lost per second
    bool playOnEnable = true;
    bool loop = false;  // emit again every loopInterval seconds
    float loopInterval = 1.0f;
    bool useUnscaledTime = false;
    BlendMode blend = BlendMode::Additive;
    // Null: a soft round dot.
    std::shared_ptr<Texture> texture;

    // Starts a new burst (the old particles vanish). Works without a renderer.
    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    int aliveCount() const { return static_cast<int>(particles_.size()); }
    std::span<const Particle> particles() const { return particles_; }
    // Colour of a particle at its age.
    Color ColorOf(const Particle& p) const;

protected:
    void Awake() override;
    void Update() override;
    void OnRendererEnable() override;
    void OnRendererDisable() override;

private:
    void Emit(int count);
    void Reserve();

    std::vector<Particle> particles_;
    Rng rng_;
    float sinceEmit_ = 0;
    bool playing_ = false;
};

}  // namespace kx
