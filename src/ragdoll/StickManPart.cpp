/*
 * Turns contacts into integer damage, shows that damage, and notices when the part's hinge has
 * gone. Start records that there was a hinge and makes the tear jets, and FixedUpdate needs both
 * to recognise a tear. Contacts and direct hits both go through _TakeDamage, which ends in the
 * _Hit event, while a tear ends in Tear. The spring methods all write to the same hinge and do
 * nothing once it is gone.
 */
#include "ragdoll/StickManPart.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "hazards/ParticleElement.h"
#include "hazards/ParticlesManager.h"
#include "progression/MissionSet.h"
#include "ragdoll/DontGoThroughThings.h"
#include "ragdoll/RandomAudio.h"
#include "ragdoll/RunFlags.h"
#include "ragdoll/StickMan.h"

// Has to run before Start, which takes the break limits and the tear-blood template from the
// character.
void StickManPart::Init(StickMan* stickMan) {
    _stickMan = stickMan;
}

// [SECTION] start-up

void StickManPart::Start() {
    // Authored like a body's mass: outside a sane range the damage sums would overflow.
    if (!(DmgMultiplier >= kMinDmgMultiplier && DmgMultiplier <= kMaxDmgMultiplier)) {
        // The negated range test also catches NaN, because every ordered comparison with NaN is
        // false.
        eng::log::Error(eng::Str("StickManPart on node ", name(), ": DmgMultiplier ", DmgMultiplier,
                                 " must lie in ", kMinDmgMultiplier, "..", kMaxDmgMultiplier,
                                 "; kept 1"));
        DmgMultiplier = 1;
    }
    _thisSprite = GetComponent<eng::SpriteRenderer>();
    if (_thisSprite) _ColorDefault = _thisSprite->color;
    _hingleJoint = GetComponent<eng::HingeJoint>();
    StickMan* c = _stickMan.get();
    if (_hingleJoint) {
        _Joint = _hingleJoint->Spring();
        // Stays true after the hinge breaks, so FixedUpdate can tell a torn part from one that
        // never had a hinge.
        _IsHaveJoint = true;
        if (c) {
            _hingleJoint->SetBreakForce(c->_BreakForce);
            _hingleJoint->SetBreakTorque(c->_BreakForce);
        }
    }
    _rigi = GetComponent<eng::Rigidbody>();
    _tweenColor = GetComponent<eng::TweenColor>();
    if (_bone) _tweenAlphaBone = _bone->node()->GetComponent<eng::TweenAlpha>();
    // Parts register their joint again here: the search treats the twin link like the first.
    RegisterLink();
    if (_hingleJoint && c && c->_TearBloodPrefabs) MakeTearBlood();
}

// Needs the hinge intact, since the connected body tells which part carries the second jet. Start
// checks the hinge, character and template before calling.
void StickManPart::MakeTearBlood() {
    eng::Engine& engine = eng::Engine::Get();
    const eng::Node* original = _stickMan->_TearBloodPrefabs->node();
    eng::Quat own = original->LocalRotation();
    float angle = node()->EulerAngles().z;
    bool leg = _desc == "Leg";
    eng::Vec3 at = node()->Position();

    // The two jets face away from each other across the torn joint.
    auto make = [&](const std::string& name, eng::Node* parent,
                    float turn) -> eng::ParticleSystem* {
        eng::Node* copy = engine.Instantiate(original, parent);
        copy->SetName(name);
        copy->SetPosition(at);
        // The turn is applied on top of the template's own rotation. For an arm at 30 degrees the
        // own jet turns by 210 and the parent's by 30; for a leg the two are swapped.
        copy->SetRotation(eng::Quat::FromZ(turn) * own);
        auto* ps = copy->GetComponent<eng::ParticleSystem>();
        if (ps) {
            ps->looping = false;
            // A jet only ever plays when the limb comes off.
            ps->playOnAwake = false;
            ps->Stop();
            ps->Clear();
        }
        return ps;
    };
    _tearBlood = make("Tear Blood", node(), leg ? angle : angle + 180.0f);
    eng::Rigidbody* parentBody = _hingleJoint->ConnectedBody();
    eng::Node* parentNode = parentBody ? parentBody->node() : node()->Parent();
    _parentTearBlood = make(name() + " tear blood", parentNode, leg ? angle + 180.0f : angle);
}

// [SECTION] damage

void StickManPart::OnCollisionEnter(const eng::Collision& collision) {
    GroundCheck::OnCollisionEnter(collision);
    if (!_stickMan) return;
    float speed = collision.relativeVelocity.Length();
    eng::Vec3 positions[eng::Collision::kMaxContacts];
    int n = collision.contactCount;
    for (int i = 0; i < n; ++i) positions[i] = collision.contacts[i].point;
    // The fraction is cut off: a relative speed of 7 gives 10.5 and so 10 damage.
    int dmg = int(speed * 1.5f);
    _TakeDamage(dmg, std::span<const eng::Vec3>(positions, size_t(n)), 1);
}

void StickManPart::_TakeDamage(int dmg, std::span<const eng::Vec3> Position, float bloodAmount) {
    StickMan* c = _stickMan.get();
    if (!c) return;
    const std::string& own = name();
    if (std::find(c->TearedParts.begin(), c->TearedParts.end(), own) != c->TearedParts.end())
        return;
    // Showcase mode mutes the sounds and the mission count; overlay, flash, blood and the hit
    // event still happen.
    bool showcase = runflags::Showcase();

    // With BreakDmg at 100, damage 16 gives 0.096 and stays silent, while 17 gives 0.102 and
    // plays.
    float v = float(dmg) * 0.6f / float(c->BreakDmg);
    if (v > 0.1f && !showcase && _SoundBodyHit) _SoundBodyHit->Play(c->_SoundBodyHit, v);

    // The break test uses the raw damage, before DmgMultiplier. With BreakDmg at 100, a contact at
    // speed 70 gives 105 and breaks the bone; one at 66 gives 99 and does not.
    if (dmg > c->BreakDmg) {
        if (!showcase && _SoundBoneBreak)
            _SoundBoneBreak->Play(c->_SoundBoneBreak, float(dmg) * 0.4f / float(c->BreakDmg));
        if (_bone) {
            _bone->node()->SetActive(true);
            if (_tweenAlphaBone) {
                _tweenAlphaBone->duration = c->BreakTweenTime;
                _tweenAlphaBone->ResetToBeginning();
                _tweenAlphaBone->SetEnabled(true);
            }
        }
        if (own == "head") c->StopScream();
        if (MissionSet::_instance && MissionSet::_instance->_MissionType == GoalType::Bones &&
            !showcase && Func::_instance && Func::_instance->PartBreakBoneMission() == _desc)
            Func::_instance->MissionSaveCurrentCount(Func::_instance->MissionSaveCurrentCount() +
                                                     1);
    }

    // Weaker hits end here, without flash, blood or event.
    if (dmg < c->MinDmg) return;

    auto flash = [&](eng::TweenColor* tween) {
        if (!tween) return;
        tween->from = c->_ColorTakeDmg;
        tween->to = _ColorDefault;
        tween->duration = c->HitTweenTime;
        tween->PlayForward();
        tween->ResetToBeginning();
    };
    flash(_tweenColor.get());
    for (auto& tween : _ListTweenColor) flash(tween.get());

    // Blood depends on the multiplied damage, the event does not: with MinDmg 10, a hit of 20 on a
    // part with multiplier 0.4 gives 8, which draws no blood but is still reported.
    int r = eng::mathf::RoundToInt(DmgMultiplier * float(dmg));
    if (r > c->MinDmg && !Position.empty()) {
        if (ParticleElement* blood = ParticlesManager::Get(c->BloodNameParticle)) {
            float strength =
                c->BloodStrenght * bloodAmount * float(r) * (DmgMultiplier + 1) / 10000.0f;
            // Every contact point gets the full strength; it is not shared out among them.
            for (const eng::Vec3& p : Position) blood->Emit(p, 0, strength);
        }
    }
    _Hit.Invoke(this, r);
}

// [SECTION] tearing

void StickManPart::FixedUpdate() {
    StickMan* c = _stickMan.get();
    // A tear is a hinge that existed at start and is now gone, counted only after the launch.
    // _IsTeared makes the steps below run once.
    if (!c || !c->_IsStart || _hingleJoint || _IsTeared || !_IsHaveJoint || !_tearBlood) return;
    _IsTeared = true;
    if (auto* guard = GetComponent<DontGoThroughThings>()) guard->SetEnabled(false);
    node()->SetParent(c->node(), true);
    if (!c->_TearBloodPrefabs) return;
    ShowTear();
    Tear.Invoke(this);
}

void StickManPart::ShowTear() {
    if (_tearBlood) _tearBlood->Play();
    if (_parentTearBlood) _parentTearBlood->Play();
    if (ParticleElement* blood = ParticlesManager::Get("Blood"))
        blood->Emit(node()->Position(), 0, 0.5f);
}

// [SECTION] springs

void StickManPart::ClearSpring() {
    if (!_hingleJoint) return;
    // Stopping comes first, or a running cycle would overwrite the restored spring at its next
    // step.
    StopAllRoutines();  // the spring cycles are the part's only routines
    _hingleJoint->SetSpring(_Joint);
}

void StickManPart::StartSpring(float springForce, float damper) {
    if (!_hingleJoint) return;
    StopAllRoutines();
    _hingleJoint->SetUseSpring(true);
    // The present angle becomes the spring's target, so the limb stiffens where it is instead of
    // swinging to a pose.
    _hingleJoint->SetSpring({springForce, damper, _hingleJoint->Angle()});
}

void StickManPart::StartSpring(const eng::JointSpring& jointSpring) {
    if (!_hingleJoint) return;
    _hingleJoint->SetUseSpring(true);
    _hingleJoint->SetSpring(jointSpring);
}

void StickManPart::StartSpring(const std::vector<eng::JointSpring>& spring,
                               const std::vector<float>& springduration) {
    if (!_hingleJoint || spring.size() != springduration.size() || spring.empty()) return;
    // A cycle already running is not stopped here; end it with ClearSpring first, or both would
    // write to the hinge in turn.
    StartRoutine(SppringCoroutine(spring, springduration));
}

// Takes the arrays by value because the routine outlives the call that started it, and references
// could dangle across the waits.
eng::Routine StickManPart::SppringCoroutine(std::vector<eng::JointSpring> spring,
                                            std::vector<float> springduration) {
    if (_hingleJoint) _hingleJoint->SetUseSpring(true);
    size_t index = 0;
    for (;;) {
        if (index >= spring.size()) index = 0;
        // Checked on every round, since the hinge can break during the wait.
        if (!_hingleJoint) co_return;
        _hingleJoint->SetSpring(spring[index]);
        co_await eng::WaitSeconds(springduration[index]);
        ++index;
    }
}
