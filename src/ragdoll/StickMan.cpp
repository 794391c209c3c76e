/*
 * Takes the character from its held pose through launch, flight and hits to rest. Awake collects
 * the parts and subscribes to their events; _AddArowForce frees the bodies, grips the vehicle and
 * sets _IsStart, before which FixedUpdate and PartOnHit do nothing. Each physics step then works
 * out rest, ground, air time, flips and vehicle reach, and picks a posture from them. Hits and
 * tears arrive as events and feed the score and the state the posture choice reads. The physics
 * queries share overlap_, so its content lasts only until the next query.
 */
#include "ragdoll/StickMan.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "hazards/Ground.h"
#include "ragdoll/RandomAudio.h"
#include "ragdoll/RunFlags.h"
#include "ragdoll/StickManPart.h"
#include "run/GamePlayCTL.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehiclePart.h"

namespace {

constexpr float kRestSpeed = 3;         // units per second of "spine1"
constexpr double kAirAwardEvery = 0.5;  // game seconds
constexpr float kFlipTurn = 360;        // summed rad/s of "spine1" (6 rad at 1/60 s)
constexpr float kVehicleReach = 2.4f;   // units around "spine1"
constexpr float kGroundAhead = 1.6f;    // units around where the head will be
constexpr float kGripRadius = 0.15f;    // units around a grip point
constexpr float kArrowRadius = 0.1f;    // units around the arrow tip
constexpr float kHolderBreak = 3000;    // N and N·m
constexpr float kHolderBreakStrong = 4500;
constexpr int kStrongGripVehicle = 18;
// Time-based comparisons run on sums of 1/60 s steps: allow for their rounding dust.
constexpr double kTimeDust = 1e-6;

GamePlayCTL* Run() {
    return GamePlayCTL::_instance;
}

eng::JointSpring S(float spring, float damper, float target) {
    return {spring, damper, target};
}

}  // namespace

// Gives null for an unknown name as well as for an entry whose part is gone, so callers need one
// test for both.
StickManPart* StickMan::Part(const std::string& name) const {
    auto it = _AllStickPart.find(name);
    return it == _AllStickPart.end() ? nullptr : it->second.get();
}

bool StickMan::IsTorn(const char* name) const {
    return std::find(TearedParts.begin(), TearedParts.end(), name) != TearedParts.end();
}

// [SECTION] creation

void StickMan::Awake() {
    // Starting as grounded makes the first airborne step count as a take-off, which sets
    // _StartAirTime.
    _IsGround = true;
    GetAllPart(node());
    for (auto& [name, ref] : _AllStickPart) {
        StickManPart* part = ref.get();
        Subscription s;
        s.part = part;
        s.hit = part->_Hit.Subscribe([this](StickManPart* p, int d) { PartOnHit(p, d); });
        s.tear = part->Tear.Subscribe([this](StickManPart* p) { PartOnTear(p); });
        subscriptions_.push_back(s);
        part->_stickMan = this;
    }
    spine1_ = Part("spine1");
    head_ = Part("head");
    if (!spine1_ || !head_)
        eng::log::Error(eng::Str("character ", name(),
                                 ": the parts \"spine1\" and \"head\" are "
                                 "needed; it will not move on its own"));
}

// The walk stops at a child without a StickManPart, so parts below such a node are not found. Node
// names are the keys: of two parts with the same name, the one visited later replaces the other.
void StickMan::GetAllPart(eng::Node* tran) {
    for (size_t i = 0; i < tran->ChildCount(); ++i) {
        eng::Node* child = tran->Child(i);
        StickManPart* part = child->GetComponent<StickManPart>();
        if (!part) continue;
        _AllStickPart[child->Name()] = part;
        GetAllPart(child);
    }
}

void StickMan::OnDestroy() {
    // Both events: a part outliving its character must not call back into it.
    for (Subscription& s : subscriptions_) {
        // A part destroyed before its character has no events left to unsubscribe from.
        if (!s.part) continue;
        s.part->_Hit.Unsubscribe(s.hit);
        s.part->Tear.Unsubscribe(s.tear);
    }
    subscriptions_.clear();
}

// [SECTION] pose and launch

void StickMan::SetPose(const std::string& name) {
    if (_Animator) _Animator->Play(name);
}

void StickMan::SetPartKinematic(bool kinematic) {
    for (auto& [name, part] : _AllStickPart) {
        if (!part) continue;
        eng::Rigidbody* body =
            part->_rigi ? part->_rigi.get() : part->GetComponent<eng::Rigidbody>();
        if (body) body->SetKinematic(kinematic);
    }
}

// The order matters: the animator goes off before physics takes over the parts, and speeds are
// cleared before the grips are made and the impulse is given, since clearing them later would wipe
// out the launch.
void StickMan::_AddArowForce(float amount) {
    _IsStart = true;
    if (_Animator) _Animator->SetEnabled(false);
    SetPartKinematic(false);
    // The posed body is at rest: a pose shown in the last step moved the kinematic parts in one
    // jump, and that jump must not become their speed now that they are free.
    for (auto& [name, part] : _AllStickPart) {
        eng::Rigidbody* body =
            part->_rigi ? part->_rigi.get() : part->GetComponent<eng::Rigidbody>();
        if (!body) continue;
        body->SetVelocity({});
        body->SetAngularVelocity({});
    }
    SetHolder();
    // Without a visible arrow there is no push, but the body has already been freed and joined to
    // the vehicle.
    if (!_ArrowEnd || !_ArrowEnd->ActiveInHierarchy()) return;
    eng::Vec3 tip = _ArrowEnd->Position();
    int n = eng::Physics::OverlapSphere(tip, kArrowRadius, overlap_);
    if (n > 0) {
        float k = eng::Engine::Get().random.Range(0.9f, 1.1f);
        // An amount of 0 gives _MinForce and 1 gives _MaxForce; with 100 and 300, an amount of 0.5
        // gives 200 before the random factor k.
        float f = eng::mathf::Lerp(float(_MinForce), float(_MaxForce), amount);
        eng::Vec3 tail = _ArrowStart ? _ArrowStart->Position() : tip;
        // The impulse is shared out over the colliders found, not over the parts. With an arrow 1
        // unit long, k x f = 100 and n = 4, each share is 1 x 25 x 2 = 50, and a part with two
        // colliders at the tip gets two shares.
        eng::Vec3 impulse = (tip - tail) * (k * f / float(n)) * 2.0f;
        // Keeps the push in the x-y plane.
        impulse.z = 0;
        for (eng::Collider* collider : overlap_) {
            // A collider on a child node of a part's body pushes that part too.
            auto* part = collider->node()->GetComponent<StickManPart>();
            if (!part) {
                eng::Rigidbody* owner = collider->AttachedRigidbody();
                part = owner ? owner->node()->GetComponent<StickManPart>() : nullptr;
            }
            if (!part) continue;
            eng::Rigidbody* body =
                part->_rigi ? part->_rigi.get() : part->GetComponent<eng::Rigidbody>();
            if (body) body->AddForceAtPosition(impulse, tip, eng::ForceMode::Impulse);
        }
    }
    _ArrowEnd->SetActive(false);
}

// Looks at the collider's own node and its direct parent only; a VehiclePart higher up does not
// count.
bool StickMan::IsVehicleCollider(const eng::Collider* collider) const {
    eng::Node* n = collider->node();
    return n->GetComponent<VehiclePart>() ||
           (n->Parent() && n->Parent()->GetComponent<VehiclePart>());
}

void StickMan::SetHolder() {
    MakeHolderJoints(_Holder, true, _HolderJoint);
    if (_IsUseHolderFoot) MakeHolderJoints(_HolderFoot, false, _HolderJoinFoot);
}

// Adds at most one joint for each grip, to the first vehicle collider found around it. A grip with
// no vehicle in reach gets none and does not stop the others.
void StickMan::MakeHolderJoints(const std::vector<eng::Ref<eng::Node>>& grips, bool hands,
                                std::vector<eng::Ref<eng::Joint>>& out) {
    for (const auto& grip : grips) {
        if (!grip || !grip->Parent()) continue;
        eng::Physics::OverlapSphere(grip->Position(), kGripRadius, overlap_);
        eng::Collider* vehicleCollider = nullptr;
        for (eng::Collider* c : overlap_) {
            if (IsVehicleCollider(c)) {
                vehicleCollider = c;
                break;
            }
        }
        if (!vehicleCollider) continue;
        eng::Rigidbody* body = vehicleCollider->AttachedRigidbody();
        if (!body) continue;
        // Only hand grips look at the vehicle's ID; foot grips keep the normal strength on any
        // vehicle.
        float strength = kHolderBreak;
        if (hands) {
            VehiclePart* vp = body->node()->GetComponent<VehiclePart>();
            Vehicle* vehicle = vp ? vp->OwningVehicle() : nullptr;
            if (vehicle && vehicle->ID == kStrongGripVehicle) strength = kHolderBreakStrong;
        }
        auto* joint = grip->Parent()->AddComponent<eng::FixedJoint>();
        // The joint sits on the grip's parent, and a local position is already given in the
        // parent's space, so it can serve as the anchor unchanged.
        joint->SetAnchor(grip->LocalPosition());
        joint->SetBreakForce(strength);
        joint->SetBreakTorque(strength);
        joint->SetConnectedBody(body);
        out.push_back(joint);
        // Foot grips do not set this: being held by the vehicle means being held by the hands.
        // Update clears it once the last hand joint is gone.
        if (hands) _IsHolderVehicle = true;
    }
}

// Lost joints leave empty references behind and the list is not shortened. An empty list therefore
// means that no hand grip was made, which the posture choice in FixedUpdate relies on.
bool StickMan::_CheckHolder() const {
    for (const auto& j : _HolderJoint)
        if (j) return true;
    return false;
}

bool StickMan::_CheckHolderFoot() const {
    for (const auto& j : _HolderJoinFoot)
        if (j) return true;
    return false;
}

void StickMan::DestroyJoints(std::vector<eng::Ref<eng::Joint>>& joints) {
    for (auto& j : joints) {
        if (!j) continue;
        // Off at once: a destroyed joint would otherwise hold until the end of the frame.
        j->SetEnabled(false);
        eng::Engine::Get().Destroy(j.get());
    }
}

void StickMan::_BreakJoinFoot() {
    if (_IsUseHolderFoot && _CheckHolderFoot()) DestroyJoints(_HolderJoinFoot);
}

// The push is given only while a hand still holds; the feet are released in either case.
void StickMan::Eject() {
    if (_CheckHolder()) {
        DestroyJoints(_HolderJoint);
        if (spine1_ && spine1_->_rigi)
            spine1_->_rigi->AddForce({10000, 50000, 0}, eng::ForceMode::Force);
    }
    _BreakJoinFoot();
}

// [SECTION] hits and tears

void StickMan::PartOnHit(StickManPart* part, int damage) {
    if (!_IsStart) return;
    GamePlayCTL* run = Run();
    // Undoes the part's multiplier so that the thresholds compare like with like: a damage of 60
    // on a part with multiplier 2 is a raw hit of 30.
    float raw = float(damage) / part->DmgMultiplier;
    if (run) run->AddScore(damage, ScoreEnum::Regular);
    const std::string& name = part->name();
    // An entry here means that the part has been hit, not that it is broken. With the stored 0,
    // the bone-break award below is damage x 1.
    if (!_BrokenBones.count(name)) {
        _BrokenBones[name] = 0;
        // The first accepted head hit throws the rider off.
        if (name == "head") DestroyJoints(_HolderJoint);
    }
    bool showcase = runflags::Showcase();
    if (raw > float(BreakDmg) && !IsTorn(name.c_str())) {
        ++_TotalBoneBreak;
        // BonesToSlowmo is matched against the part's Desc(), while the torn and broken lists use
        // node names.
        bool kindSlows = std::find(BonesToSlowmo.begin(), BonesToSlowmo.end(), part->Desc()) !=
                         BonesToSlowmo.end();
        if (!IsTorn("head") && !IsTorn("spine3") && !IsTorn("spine2") && kindSlows && !showcase)
            SlowMo();
        if (run) run->AddScore(damage * (_BrokenBones[name] + 1), ScoreEnum::BoneBreak);
    }
    // The conditions are checked in this order so that the random draw happens only when the
    // earlier ones hold (a run replays from its seed).
    bool screaming = _AudioScream && _AudioScream->IsPlaying();
    if (!screaming && !IsBroken("head") && raw > float(MinDmg) && _AnimType != Type::Fly &&
        eng::Engine::Get().random.Range(0, 2) == 1 &&
        (part->Desc() == "Head" || part->Desc() == "Spine") && !showcase && _SoundOuch) {
        // The volume reaches 1 at one and a half times MinDmg: with MinDmg 20, a raw hit of 21
        // plays at 0.7 and one of 30 or more at 1.
        float volume = eng::mathf::Clamp01(raw / (float(MinDmg) * 1.5f));
        _SoundOuch->Play(_SoundOuchHit, volume);
    }
}

void StickMan::PartOnTear(StickManPart* part) {
    TearedParts.push_back(part->name());
    // Counted after the part was added, so the first tear has c = 1. With multiplier 1 it pays 75
    // x 5 = 375 and the second 75 x 6 = 450.
    float c = float(TearedParts.size());
    int amount = int(part->DmgMultiplier * 75.0f * (c + 4.0f));
    if (GamePlayCTL* run = Run()) run->AddScore(amount, ScoreEnum::Dismembered);
}

// [SECTION] per step

void StickMan::FixedUpdate() {
    if (!_IsStart || !spine1_ || !head_) return;
    StickManPart* spine1 = spine1_.get();
    eng::Rigidbody* spineBody = spine1->_rigi.get();
    if (!spineBody) return;
    GamePlayCTL* run = Run();
    const eng::Time& time = eng::Engine::Get().time;
    double now = time.GameTime();

    // Rest.
    eng::Vec3 spineVelocity = spineBody->Velocity();
    float v = spineVelocity.Length();
    // _IsSleep makes each crossing of the limit count once: _End is called when the body slows
    // down and StopEnd when it moves again, not on each step. During the showcase a slow body
    // skips the rest of the step.
    if (v < kRestSpeed) {
        if (runflags::Showcase()) return;
        if (!_IsSleep) {
            _IsSleep = true;
            if (run) run->_End();
        }
    } else if (_IsSleep) {
        _IsSleep = false;
        if (run) run->StopEnd();
    }

    // Ground.
    bool was = _IsGround;
    _IsGround = spine1->CheckForGround();
    if (was && !_IsGround) {
        _StartAirTime = now;
        _AirCount = 0;
    }

    // Air.
    if (_IsGround) {
        _IsScreamPlay = false;
    } else {
        // Thirty steps of 1/60 s make exactly half a second and do not pay yet; the 31st does, and
        // the wait starts again from there.
        if (now - _StartAirTime > kAirAwardEvery + kTimeDust) {
            _StartAirTime = now;
            // Awards grow within one flight: an _AirScore of 10 pays 10, 20, 30 and so on, until
            // the next take-off sets _AirCount back to 0.
            if (run)
                run->AddScore(eng::mathf::RoundToInt(_AirScore * (_AirCount + 1)), ScoreEnum::Air);
            _AirCount += 1;
            eng::Random& random = eng::Engine::Get().random;
            // The draw gives 2 or 3 and comes before the posture test, so each award uses up this
            // number whatever the posture is.
            if (_AirCount == float(random.Range(2, 4)) && _AnimType == Type::Fly)
                Scream(random.Range(_ScreamSoundMinPitch, _ScreamSoundMaxPitch));
            Scream(1);
            _BreakJoinFoot();
        }
        _AirTime += float(time.fixedDeltaTime);
    }

    // Flips.
    _rotation += spineBody->AngularVelocity().z;
    if (std::fabs(_rotation) > kFlipTurn && !IsTorn("spine3") && !IsTorn("spine2")) {
        // Drops the excess over the limit, so the next flip starts from zero.
        _rotation = 0;
        if (run)
            run->AddScore(eng::mathf::RoundToInt(_FlipScore * (_FlipCount + 1)), ScoreEnum::Flip);
        // Landing does not reset this count, so a _FlipScore of 100 pays 100 for the first flip
        // and 200 for the second, even in separate flights.
        _FlipCount += 1;
    }

    // The queries below look for vehicles and ground, never for the character's own parts:
    // leaving its layer out spares the deep sphere-in-body tests against all fourteen.
    const uint32_t others = eng::Physics::kAllLayers & ~(1u << spine1->node()->Layer());

    // Vehicle reach.
    bool near = false;
    // Once the vehicle is out of reach the search is not repeated, so near stays false and the
    // riding posture cannot come back.
    if (!_IsLeftVehicle) {
        // Vehicle colliders live on a few layers only: the query skips the map and its props.
        const uint32_t vehicleLayers = others & VehiclePart::ColliderLayers();
        const eng::Vec3 at = spine1->node()->Position();
        // A collider whose centre is in reach is one the query would find: skip the query.
        near = VehiclePart::ColliderCentreWithin(at, kVehicleReach, vehicleLayers);
        if (!near && vehicleLayers) {
            eng::Physics::OverlapSphere(at, kVehicleReach, overlap_, vehicleLayers);
            for (eng::Collider* c : overlap_) {
                if (IsVehicleCollider(c)) {
                    near = true;
                    break;
                }
            }
        }
        if (!near) _IsLeftVehicle = true;
    }

    // Posture.
    Type type;
    // The first match wins: a broken or torn upper body goes limp even on the vehicle, and riding
    // comes before any look at the ground.
    if (IsBroken("head") || IsTorn("head") || IsTorn("spine3") || IsTorn("spine2")) {
        type = Type::Relax;
    } else if (near && (_IsHolderVehicle || _HolderJoint.empty())) {
        // A character that made no hand grip still takes the riding posture near a vehicle; one
        // that had grips and lost them all does not.
        type = Type::OnVehicle;
    } else {
        bool groundAhead = _IsGround;
        // The query runs only in the air, since standing on ground already answers it. A head at
        // height 5 falling at 4 units per second is tested at height 3.
        if (!groundAhead) {
            // Where the head will be in half a second.
            eng::Vec3 p = head_->node()->Position() + spineVelocity * 0.5f;
            p.z = 0;
            eng::Physics::OverlapSphere(p, kGroundAhead, overlap_, others);
            for (eng::Collider* c : overlap_) {
                if (c->node()->GetComponent<Ground>()) {
                    groundAhead = true;
                    break;
                }
            }
        }
        if (groundAhead) {
            eng::Rigidbody* headBody = head_->_rigi.get();
            float headSpeed = headBody ? headBody->Velocity().Length() : 0.0f;
            // Bracing needs a head that is still moving; below the limit the body relaxes.
            type = headSpeed > kRestSpeed ? Type::Defend : Type::Relax;
        } else {
            type = Type::Fly;
        }
    }
    SetAnim(type);

    // With no hand joint left there is nothing to eject from.
    if (!_CheckHolder() && run) run->EnableEject(false);
}

// [SECTION] postures

void StickMan::SetAnim(Type type) {
    // FixedUpdate calls this on each step; without the early return the springs would be cleared
    // and started again each time, and the two-phase swings would not get anywhere.
    if (type == _AnimType) return;
    _AnimType = type;
    // Postures drive different sets of parts. Fly leaves feet and head alone, so without this they
    // would keep the springs of Defend.
    for (auto& [name, part] : _AllStickPart)
        if (part) part->ClearSpring();

    // The three helpers skip parts the character lacks. cycle gives two springs with 0.5 each,
    // fixed gives one spring with a target, and hold gives stiffness and damping without a target.
    auto cycle = [this](const char* name, eng::JointSpring a, eng::JointSpring b) {
        if (StickManPart* p = Part(name)) p->StartSpring({a, b}, {0.5f, 0.5f});
    };
    auto fixed = [this](const char* name, eng::JointSpring s) {
        if (StickManPart* p = Part(name)) p->StartSpring(s);
    };
    auto hold = [this](const char* name, float spring, float damper) {
        if (StickManPart* p = Part(name)) p->StartSpring(spring, damper);
    };

    switch (type) {
        case Type::Fly:
            // Left and right limbs use the same springs in opposite order, so one arm goes to 90
            // while the other goes to -30.
            cycle("armLU", S(35, 2, 90), S(35, 2, -30));
            cycle("armLL", S(35, 2, 60), S(35, 2, 0));
            cycle("armRU", S(35, 2, -30), S(35, 2, 90));
            cycle("armRL", S(35, 2, 0), S(35, 2, 60));
            cycle("legLU", S(45, 3, -25), S(45, 3, 75));
            cycle("legLL", S(45, 3, 0), S(45, 3, -60));
            cycle("legRU", S(45, 3, 75), S(45, 3, -25));
            cycle("legRL", S(45, 3, -60), S(45, 3, 0));
            fixed("spine2", S(100, 3, -10));
            fixed("spine3", S(100, 3, -10));
            break;
        case Type::Defend:
            fixed("armLU", S(100, 0, 25));
            fixed("armLL", S(95, 0, 65));
            fixed("armRU", S(100, 0, 35));
            fixed("armRL", S(95, 0, 55));
            fixed("legLU", S(105, 0, 125));
            fixed("legLL", S(105, 0, -95));
            fixed("legRU", S(105, 0, 115));
            fixed("legRL", S(105, 0, -105));
            fixed("footL", S(90, 0, 5));
            fixed("footR", S(90, 0, -5));
            fixed("spine2", S(120, 0, -25));
            fixed("spine3", S(120, 0, -25));
            fixed("head", S(120, 0, -25));
            break;
        // The springs were cleared above, so adding none leaves the body limp.
        case Type::Relax:
            break;
        // Springs of 1000 to 5000, against at most 120 in the other postures, keep the rider
        // stiff.
        case Type::OnVehicle:
            hold("armLU", 2000, 10);
            hold("armLL", 2000, 10);
            hold("armRU", 2000, 10);
            hold("armRL", 1000, 10);
            hold("legLU", 1000, 15);
            hold("legLL", 1000, 15);
            hold("legRU", 1000, 15);
            hold("legRL", 1000, 15);
            hold("footL", 1000, 15);
            hold("footR", 1000, 10);
            hold("spine2", 5000, 10);
            hold("spine3", 5000, 10);
            hold("head", 2000, 10);
            break;
    }
}

// [SECTION] sound and slow motion

void StickMan::Scream(float pitch) {
    // _IsScreamPlay stays set until the character is back on the ground, which limits it to one
    // scream per flight.
    if (!_AudioScream || _IsScreamPlay || runflags::Showcase()) return;
    if (_AudioScream->IsPlaying() || !runflags::SoundOn()) return;
    _AudioScream->SetVolume(0.4f);
    _IsScreamPlay = true;
    _screamPitch = pitch;
    // Update keeps the pitch at time scale x _screamPitch; start it there at once.
    _AudioScream->SetPitch(eng::Engine::Get().time.timeScale * _screamPitch);
    _AudioScream->Play();
}

void StickMan::StopScream() {
    if (_AudioScream && runflags::SoundOn() && _AudioScream->IsPlaying()) _AudioScream->Stop();
}

void StickMan::SlowMo() {
    if (!runflags::SlowOn()) return;
    // SlowTime later sets the scale to a fixed 1, not to the value that was in force here.
    eng::Engine::Get().time.timeScale = 0.2f;
    StartRoutine(SlowTime(0.06666667f));
}

eng::Routine StickMan::SlowTime(float seconds) {
    co_await eng::WaitSeconds(seconds);
    eng::Engine::Get().time.timeScale = 1;
}

void StickMan::Update() {
    if (_AudioScream) {
        // The scream deepens with slow motion: at time scale 0.2, a _screamPitch of 1 plays at
        // 0.2.
        float pitch = eng::Engine::Get().time.timeScale * _screamPitch;
        if (_AudioScream->Pitch() != pitch) _AudioScream->SetPitch(pitch);
    }
    // Covers grips broken by physics as well as by Eject or a head hit, so that the posture choice
    // stops treating the character as held.
    if (_IsStart && _IsHolderVehicle && !_CheckHolder()) _IsHolderVehicle = false;
}
