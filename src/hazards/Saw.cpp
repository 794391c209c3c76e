/*
 * Spins the blade and turns each contact into a fling, a twist and damage. Enter and stay
 * callbacks share Cut, while enter and exit also ask Sound for a clip. The `time` hold links Sound
 * to Update, which runs it down.
 */
#include "hazards/Saw.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "hazards/DecayingPush.h"
#include "ragdoll/RunFlags.h"
#include "ragdoll/StickManPart.h"

void Saw::Start() {
    _audioSource = GetComponent<eng::AudioSource>();
}

void Saw::Update() {
    eng::Engine& engine = eng::Engine::Get();
    float dt = engine.time.deltaTime;
    eng::Vec3 e = node()->LocalEulerAngles();
    node()->SetLocalEulerAngles({e.x, e.y, e.z + _rotateSpeed * dt});
    if (time > 0) time -= dt;
    if (_audioSource && runflags::SoundOn()) {
        float pitch = engine.time.timeScale * _Pitch;
        if (_audioSource->Pitch() != pitch) _audioSource->SetPitch(pitch);
    }
}

void Saw::OnCollisionEnter(const eng::Collision& collision) {
    Cut(collision);
    Sound(ActiveAudio, true);
}

void Saw::OnCollisionStay(const eng::Collision& collision) {
    if (eng::Engine::Get().time.timeScale > 0) Cut(collision);
}

void Saw::OnCollisionExit(const eng::Collision&) {
    Sound(_IdleAudio, false);
}

void Saw::Cut(const eng::Collision& collision) {
    eng::Rigidbody* body = collision.rigidbody;
    if (!body || collision.contactCount == 0) return;
    const eng::ContactPoint& c = collision.contacts[0];
    // The contact normal turned a quarter turn gives the tangent: normal (0, 1) becomes (1, 0). At
    // spin -1000 and force 100 the push is (-100, 0, 0) and the torque +100.
    eng::Vec3 t = eng::Vec3{c.normal.y, -c.normal.x, 0}.Normalized();
    float s = _rotateSpeed >= 0 ? 1.0f : -1.0f;
    float s2 = -_rotateSpeed >= 0 ? 1.0f : -1.0f;
    body->AddForce(t * (s * _force), eng::ForceMode::Force);
    body->AddTorque({0, 0, s2 * _force}, eng::ForceMode::Force);
    // At contact speed 4 and `_Damage` 10 this is 4 * 10 + 25 = 65.
    if (auto* part = collision.node->GetComponent<StickManPart>())
        hazards::Hurt(part, int(collision.relativeVelocity.Length() * _Damage + 25), c.point, 3);
}

void Saw::Sound(const eng::AudioClipRef& clip, bool cutting) {
    // A request made during the hold is dropped, not queued.
    if (!runflags::SoundOn() || time > 0 || !_audioSource || !clip) return;
    _audioSource->SetClip(clip);
    _audioSource->SetLoop(true);
    _audioSource->Play();
    if (cutting) time = ActiveSoundTime;
}
