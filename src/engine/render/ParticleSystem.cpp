/*
 * Simulates particles and draws them as one batch of textured quads. Play resets the cycle and
 * fires the burst; Update then calls Simulate, which ages and moves live particles before emitting
 * new ones, and Draw turns them into screen triangles. Emit is where particles are created, so the
 * burst, the steady rate and outside calls share its maxParticles cap.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

namespace eng {

bool FieldCodec<FloatRange>::Read(const Json& j, FloatRange& out, LoadContext&, std::string& err) {
    if (j.is_number()) {
        out.min = out.max = j.get<float>();
        return true;
    }
    float v[2];
    if (!ReadFloats(j, v, 2, 2, err)) {
        err = "expected a number or [min, max]";
        return false;
    }
    // Reversed ends are put in order, so [3, 1] reads as 1 to 3.
    out = {std::min(v[0], v[1]), std::max(v[0], v[1])};
    return true;
}

void ParticleSystem::Start() {
    started_ = true;
    if (playOnAwake) Play();
}

void ParticleSystem::OnEnable() {
    // The first activation plays from Start, after every Awake has had a say in playOnAwake.
    if (started_ && playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    playing_ = false;
    Clear();
}

void ParticleSystem::Play() {
    playing_ = true;
    time_ = 0;
    emitCarry_ = 0;
    if (burstCount > 0) Emit(burstCount);
}

void ParticleSystem::Stop() {
    playing_ = false;
}

void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::Emit(int count) {
    if (count <= 0 || !node()) return;
    int room = std::max(0, maxParticles - int(particles_.size()));
    count = std::min(count, room);
    if (count == 0) return;
    // Reserving the full cap up front keeps push_back from reallocating while the cap stays the
    // same.
    if (particles_.capacity() < size_t(maxParticles)) particles_.reserve(size_t(maxParticles));
    Random& rng = Engine::Get().random;
    Vec3 origin = node()->Position();
    Quat rot = node()->Rotation();
    Vec3 up = rot * Vec3::Up();
    for (int i = 0; i < count; ++i) {
        Particle p;
        // The order of the random draws is part of the result: reordering them changes what a
        // given seed produces. A range with equal ends draws no number.
        p.lifetime = std::max(0.0f, startLifetime.Pick(rng));
        float speed = startSpeed.Pick(rng);
        p.size = std::max(0.0f, startSize.Pick(rng));
        p.rotation = startRotation.Pick(rng);
        p.spin = angularVelocity.Pick(rng);
        float spread = shapeAngle > 0 ? rng.Range(-shapeAngle, shapeAngle) : 0.0f;
        Vec3 dir = Quat::FromZ(spread) * up;
        p.position = origin;
        if (shapeRadius > 0) {
            // The square root spreads starts evenly over the disc; a plain random radius would
            // crowd the centre.
            float a = rng.Range(0.0f, 2 * kPi), r = shapeRadius * std::sqrt(rng.Value());
            p.position += Vec3{std::cos(a) * r, std::sin(a) * r, 0};
        }
        p.velocity = dir * speed;
        p.color = startColor;
        particles_.push_back(p);
    }
}

void ParticleSystem::Update() {
    const Time& t = Engine::Get().time;
    Simulate(useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    // Clamped at 0 so that strong damping or a long step stops a particle instead of reversing it.
    float keep = std::max(0.0f, 1.0f - damping * dt);
    // Swap-remove keeps the storage allocation-free; the draw order of particles is not kept.
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle moves into this slot and has not been stepped yet, so the index
            // stays put.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity += gravity * dt;
        p.velocity *= keep;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
        ++i;
    }
    if (!playing_) return;
    time_ += dt;
    float emitTime = dt;
    if (time_ >= duration) {
        if (looping) {
            // The floor keeps a zero duration from making fmod return NaN.
            time_ = std::fmod(time_, std::max(1e-3f, duration));
        } else {
            // Only the part of the step inside the cycle emits: duration 5, time 5.02 and dt 0.05
            // leave 0.03 seconds.
            emitTime = std::max(0.0f, dt - (time_ - duration));
            playing_ = false;
        }
    }
    // The fraction carries over, so low rates still emit: rate 10 and dt 0.25 give 2.5, which
    // emits 2 and keeps 0.5. Particles refused by the cap are not made up later.
    emitCarry_ += rateOverTime * emitTime;
    int n = int(emitCarry_);
    emitCarry_ -= float(n);
    Emit(n);
}

Color ParticleSystem::ColorAt(const Particle& p) const {
    if (colorOverLifetime.empty()) return p.color;
    float t = p.lifetime > 0 ? mathf::Clamp01(p.age / p.lifetime) : 1.0f;
    if (colorOverLifetime.size() == 1) return p.color * colorOverLifetime[0];
    float f = t * float(colorOverLifetime.size() - 1);
    // Capped so that k + 1 stays a valid key: with three keys, t = 1 gives f = 2, k = 1 and a
    // blend of 1, the last key.
    size_t k = std::min(size_t(f), colorOverLifetime.size() - 2);
    return p.color * Color::Lerp(colorOverLifetime[k], colorOverLifetime[k + 1], f - float(k));
}

void ParticleSystem::Draw(DrawContext& ctx, const DrawItem& item) {
    if (particles_.empty()) return;
    const CameraView& view = ctx.view;
    auto& verts = ctx.ScratchVertices();
    auto& idx = ctx.ScratchIndices();
    verts.clear();
    idx.clear();
    Color tint = item.tint * color;
    float maxPixels = 0;
    for (const Particle& p : particles_) {
        Vec2 c;
        if (!view.Project(p.position, c)) continue;
        float t = p.lifetime > 0 ? p.age / p.lifetime : 1.0f;
        float half = 0.5f * p.size * (1.0f + (endSize - 1.0f) * t) * view.ScaleAt(p.position);
        // Under half a pixel across, a particle is not worth a quad.
        if (half < 0.25f) continue;
        Color col = tint * ColorAt(p);
        if (col.a <= 0.002f) continue;
        maxPixels = std::max(maxPixels, half * 2);
        float a = p.rotation * kDeg2Rad;
        // Screen y points down, so a counter-clockwise world rotation turns the other way here.
        Vec2 ex{std::cos(a) * half, -std::sin(a) * half},
            ey{std::sin(a) * half, std::cos(a) * half};
        int base = int(verts.size());
        verts.push_back(DrawContext::MakeVertex(c - ex + ey, {0, 1}, col));
        verts.push_back(DrawContext::MakeVertex(c + ex + ey, {1, 1}, col));
        verts.push_back(DrawContext::MakeVertex(c + ex - ey, {1, 0}, col));
        verts.push_back(DrawContext::MakeVertex(c - ex - ey, {0, 0}, col));
        // This index pattern lets RasterBackend draw the two triangles as one quad.
        for (int k : {0, 1, 2, 0, 2, 3}) idx.push_back(base + k);
    }
    if (verts.empty()) return;
    // The whole batch shares one texture, requested at the size of the largest visible particle.
    TextureId tex = sprite ? ctx.backend.SpriteTexture(*sprite, int(std::ceil(maxPixels)))
                           : ctx.backend.DiscTexture(int(std::ceil(maxPixels)));
    if (!tex) return;
    ctx.backend.DrawTriangles(tex, verts.data(), int(verts.size()), idx.data(), int(idx.size()));
}

}  // namespace eng
