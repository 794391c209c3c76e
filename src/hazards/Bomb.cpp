/*
 * Turns a hard contact, a call to Blow() or a neighbour's blast into a timed explosion. All three
 * go through Blowwwww(), which waits and then hands over to Blast(). Blast() hides the bomb,
 * starts the effects, widens a sphere one physics step at a time, pushing, wounding and setting
 * off what it overlaps, and finally destroys the node.
 */
#include "hazards/Bomb.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "hazards/DecayingPush.h"
#include "profile/Func.h"
#include "ragdoll/RunFlags.h"
#include "ragdoll/StickManPart.h"
#include "run/GamePlayCTL.h"

void Bomb::Start() {
    if (_BombChild) {
        _Spriterenderer = _BombChild->GetComponent<eng::SpriteRenderer>();
        _collider = _BombChild->GetComponent<eng::Collider>();
    }
    _rigi = GetComponent<eng::Rigidbody>();
    _audioSource = GetComponent<eng::AudioSource>();
}

void Bomb::OnCollisionEnter(const eng::Collision& collision) {
    if (_IsBum) return;
    if (collision.relativeVelocity.Length() < _triggerForce) return;
    _IsBum = true;
    if (runflags::Showcase()) GamePlayCTL::_instance->ChangeSlowTime();
    StartRoutine(Blowwwww(_blowDelay));
}

void Bomb::Blow(float blowTime) {
    StartRoutine(Blowwwww(blowTime));
}

eng::Routine Bomb::Blowwwww(float blowTime) {
    co_await eng::WaitSeconds(blowTime);
    co_await Blast();
}

eng::Routine Bomb::Blast() {
    eng::Engine& engine = eng::Engine::Get();
    // Comes on top of the wait in Blowwwww(): with _blowDelay 0.5 a contact waits 0.5 + 0.5 = 1 s,
    // a chained bomb its random 0 to 0.2 s plus 0.5 s.
    co_await eng::WaitSeconds(_blowDelay);
    _IsBum = true;
    if (_Spriterenderer) _Spriterenderer->SetEnabled(false);
    if (_collider) _collider->SetEnabled(false);
    const bool showcase = runflags::Showcase();
    if (_blowParticles) {
        for (eng::ParticleSystem* p :
             _blowParticles->node()->GetComponentsInChildren<eng::ParticleSystem>())
            p->Play();
        eng::Node* n = _blowParticles->node();
        if (n->ChildCount() > 0) {
            n->Child(0)->SetActive(!showcase);
            if (!showcase)
                for (eng::ParticleSystem* p :
                     n->Child(0)->GetComponentsInChildren<eng::ParticleSystem>())
                    p->Play();
        }
    }
    for (auto& r : _RocketChild)
        if (r) r->SetActive(false);
    // Only an explicit "on" sounds the blast: a profile without a sound value stays quiet.
    const bool sound = !Func::_instance || Func::_instance->Sound() == 1.0f;
    if (!showcase && sound && _audioSource) _audioSource->Play();

    float t = 0;
    _pos = node()->Position();
    while (t < _blowTime) {
        // Halfway through, at t = 0.05 with the defaults, k is 0.5: radius 7.5, impulse 50 and 25
        // damage to a body part. The first pass has k = 0, so full force but no radius.
        const float k = t / _blowTime;
        _radius = _blowRadius * k;
        eng::Physics::OverlapSphere(node()->Position(), _radius, overlap_);
        for (eng::Collider* c : overlap_) {
            eng::Rigidbody* body = c->AttachedRigidbody();
            if (!body || body == _rigi.get()) continue;
            _force = _blowForce * (1.0f - k);
            body->AddExplosionForce(_force, _pos, _radius, 0.25f, eng::ForceMode::Impulse);
            if (Bomb* other = body->GetComponent<Bomb>()) {
                if (!other->_IsBum) {
                    // Marked before its routine starts, so that later steps of this blast, or
                    // another bomb's, do not schedule it again. The routine runs on the other bomb
                    // and does not end with this one.
                    other->_IsBum = true;
                    float d = showcase ? 0.0f : engine.random.Range(0.0f, 0.2f);
                    other->StartRoutine(other->Blowwwww(d));
                }
            } else if (auto* part = body->GetComponent<StickManPart>()) {
                hazards::Hurt(part, int(_force * 0.5f), part->node()->Position(), 1);
            }
        }
        t += float(engine.time.fixedDeltaTime);
        co_await eng::NextFixedStep();
    }
    // Destroying the node at once would cut off the blast sound playing on it.
    co_await eng::WaitSeconds(2);
    engine.Destroy(node());
}
