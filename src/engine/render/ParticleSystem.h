// Particle systems: bursts and streams of small sprites (or soft discs) drawn in the world. Start
// values are ranges drawn from the game's one random generator, so a run with the same seed
// throws the same particles. Particles live in world space: moving the system later does not
// drag the ones already in flight.
#pragma once

#include <vector>

#include "engine/core/Random.h"
#include "engine/render/Assets.h"
#include "engine/render/Graphic.h"

namespace eng {

/// A value drawn uniformly from [min, max] for each particle. In templates: a number (both ends)
/// or [min, max].
struct FloatRange {
    float min = 0, max = 0;
    float Pick(Random& random) const { return min == max ? min : random.Range(min, max); }
    FloatRange Scaled(float k) const { return {min * k, max * k}; }
    bool operator==(const FloatRange&) const = default;
};

template <>
struct FieldCodec<FloatRange> {
    static bool Read(const Json& j, FloatRange& out, LoadContext&, std::string& err);
    static void Copy(const FloatRange& s, FloatRange& d, CloneContext&) { d = s; }
};

class ParticleSystem : public Graphic {
  public:
    // [SECTION] authored settings
    FloatRange startLifetime{1, 1};    ///< seconds
    FloatRange startSpeed{5, 5};       ///< world units per second
    FloatRange startSize{0.2f, 0.2f};  ///< diameter, world units
    FloatRange startRotation{0, 0};    ///< degrees
    FloatRange angularVelocity{0, 0};  ///< degrees per second
    Color startColor = Color::White();
    /// Colour over life: evenly spaced keys from birth to death, multiplied into the start
    /// colour (alpha included). Empty keeps the start colour.
    std::vector<Color> colorOverLifetime;
    /// Size multiplier reached at the end of life (linear from 1).
    float endSize = 1;
    Vec3 gravity{0, 0, 0};  ///< world units per second squared (e.g. [0, -9.81])
    /// Share of the velocity lost per second (air drag), 0..
    float damping = 0;
    /// Particles leave within this angle either side of the node's up axis, degrees
    /// (180 = every direction).
    float shapeAngle = 25;
    /// Particles start within this distance of the node, world units.
    float shapeRadius = 0;
    bool looping = true;
    /// Seconds of emission per cycle; without looping the system stops emitting after it.
    float duration = 5;
    /// Particles per second while playing.
    float rateOverTime = 10;
    /// Particles emitted at once every time the system starts playing.
    int burstCount = 0;
    int maxParticles = 1000;
    /// Starts playing when the node first becomes active (and on every later activation).
    bool playOnAwake = true;
    /// Runs on real time (effects over a paused game).
    bool useUnscaledTime = false;
    /// Picture of each particle; none draws a soft disc.
    SpriteRef sprite;

    // [SECTION] control
    /// Starts emitting (and fires the burst); restarts the cycle.
    void Play();
    /// Stops emitting; live particles finish their lives.
    void Stop();
    /// Removes every live particle.
    void Clear();
    /// Emits `count` particles at once, with the current start settings.
    void Emit(int count);
    bool IsPlaying() const { return playing_; }
    int ParticleCount() const { return int(particles_.size()); }
    /// Advances the system by `dt` seconds (Update does this every frame).
    void Simulate(float dt);

    struct Particle {
        Vec3 position, velocity;
        float age = 0, lifetime = 1, size = 0.2f, rotation = 0, spin = 0;
        Color color;
    };
    const std::vector<Particle>& Particles() const { return particles_; }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Draw(DrawContext& ctx, const DrawItem& item) override;

  private:
    Color ColorAt(const Particle& p) const;

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool started_ = false;
    float time_ = 0;
    float emitCarry_ = 0;
};

}  // namespace eng
