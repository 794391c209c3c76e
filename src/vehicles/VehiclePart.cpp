/*
 * Tracks the vehicle parts of the process, answers the rider's collider queries from that list,
 * and turns joint breaks into score, effects and a layer change. Constructors and destructors
 * maintain the list, while Start caches the bodies and colliders that later calls use. Wheels add
 * an axle motor, which the vehicle sets at launch, and dust that depends on how far the wheel
 * spins faster than it rolls.
 */
#include "vehicles/VehiclePart.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "hazards/Ground.h"
#include "hazards/ParticleElement.h"
#include "hazards/ParticlesManager.h"
#include "ragdoll/RandomAudio.h"
#include "ragdoll/RunFlags.h"
#include "run/GamePlayCTL.h"
#include "vehicles/Vehicle.h"

namespace {
// A strength of 10,000 is a million points, 400 times the wreck of the dearest vehicle: far
// beyond any real break, and far from overflowing the run's integer totals.
constexpr double kMaxStrength = 10000;

std::vector<VehiclePart*>& AllParts() {
    static std::vector<VehiclePart*> parts;
    return parts;
}
}  // namespace

VehiclePart::VehiclePart() {
    AllParts().push_back(this);
}

VehiclePart::~VehiclePart() {
    // The list holds raw pointers, so a part left in it would be read after its destruction by the
    // two static queries.
    std::erase(AllParts(), this);
}

uint32_t VehiclePart::ColliderLayers() {
    uint32_t mask = 0;
    for (const VehiclePart* part : AllParts()) {
        const eng::Node* n = part->node();
        // A part is listed from its constructor on, so it may not have a node yet.
        if (!n) continue;
        mask |= 1u << n->Layer();
        for (size_t i = 0; i < n->ChildCount(); ++i) mask |= 1u << n->Child(i)->Layer();
    }
    return mask;
}

// Parts that have not started have no cached colliders and cannot match. False means only that no
// centre was found in range, since polygons are skipped and a shape can reach into the radius from
// a centre outside it.
bool VehiclePart::ColliderCentreWithin(const eng::Vec3& point, float radius, uint32_t layers) {
    const float r2 = radius * radius;
    for (const VehiclePart* part : AllParts()) {
        for (const auto& ref : part->colliders_) {
            const eng::Collider* c = ref.get();
            // The centre lies inside a box, sphere or capsule, not always inside a polygon.
            if (!c || !c->IsActiveAndEnabled() || c->IsTrigger() ||
                c->ShapeKind() == eng::Collider::Shape::Polygon ||
                !(layers & (1u << c->node()->Layer())))
                continue;
            if ((c->node()->TransformPoint(c->Center()) - point).SqrLength() <= r2) return true;
        }
    }
    return false;
}

void VehiclePart::CacheColliders() {
    // Emptied first, so a second call does not list colliders twice.
    colliders_.clear();
    for (eng::Collider* c : node()->GetComponents<eng::Collider>()) colliders_.push_back(c);
    for (size_t i = 0; i < node()->ChildCount(); ++i)
        for (eng::Collider* c : node()->Child(i)->GetComponents<eng::Collider>())
            colliders_.push_back(c);
}

void VehiclePart::Init(Vehicle* vehicle) {
    _vehicle = vehicle;
}

Vehicle* VehiclePart::OwningVehicle() const {
    if (_vehicle) return _vehicle.get();
    return GetComponentInParent<Vehicle>();
}

void VehiclePart::Start() {
    _rigidbody = GetComponent<eng::Rigidbody>();
    CacheColliders();
    // The local position is relative to the marker's parent, so it fits the body's own frame when
    // the marker is a direct child of this node.
    if (_centerMass && _rigidbody) _rigidbody->SetCenterOfMass(_centerMass->LocalPosition());
}

// A force of 1.2e9 on a mass of 40 gives 120 - 110 = 10, then 2 x 10 + 10 = 30, which BreakScore
// turns into 3000 points. At 1.1e9 or less only the mass counts.
float VehiclePart::BreakStrength(float force, float mass) {
    double s = double(force) / 10000000.0 - 110.0;
    if (!(s > 0)) s = 0;  // NaN too
    s = 2 * s + 0.25 * double(mass);
    return float(std::min(s, kMaxStrength));
}

int VehiclePart::BreakScore(float strength) {
    // Clamping comes before the conversion to int, but NaN passes through it and needs the test
    // below. Halves go to even: 0.125 gives 12.5 and scores 12, while 0.375 gives 37.5 and scores
    // 38.
    double a = std::clamp(double(strength) * 100.0, 0.0, kMaxStrength * 100.0);
    if (std::isnan(a)) a = 0;
    return int(std::nearbyint(a));  // the default rounding mode sends halves to the even side
}

void VehiclePart::OnJointBreak(float force) {
    _IsBroken = true;
    // A joint can break before Start has cached the body, hence the second lookup; with no body
    // the mass counts as 0.
    eng::Rigidbody* body = _rigidbody ? _rigidbody.get() : GetComponent<eng::Rigidbody>();
    float s = BreakStrength(force, body ? body->Mass() : 0.0f);
    if (GamePlayCTL::_instance)
        GamePlayCTL::_instance->AddScore(BreakScore(s), ScoreEnum::VehicleBreak);
    Vehicle* vehicle = OwningVehicle();
    if (vehicle) ++vehicle->_TotalBreak;
    if (ParticleElement* crash =
            ParticlesManager::Get(vehicle ? vehicle->_CrashParticleName : std::string("Crash")))
        crash->Emit(node()->Position(), 0, s);
    // Only the part and its direct children: deeper pieces stay with the vehicle's layer.
    node()->SetLayer(kBrokenLayer);
    for (size_t i = 0; i < node()->ChildCount(); ++i) node()->Child(i)->SetLayer(kBrokenLayer);
    if (!runflags::Showcase() && _AudioCrash) _AudioCrash->Play(_AudioCrash->_AudioClip, 1);
}

// [SECTION] wheels

float VehicalWheel::AngularSpeed() const {
    eng::Rigidbody* body = _rigidbody ? _rigidbody.get() : GetComponent<eng::Rigidbody>();
    return body ? body->AngularVelocity().z : 0.0f;
}

void VehicalWheel::SetMotor(float torque, float speed) {
    // A wheel with no torque share keeps its hinge as it was. _hingeJoint is filled by Start, so a
    // call before that does nothing.
    if (!(_Torque > 0) || !_hingeJoint) return;
    _hingeJoint->SetUseMotor(true);
    _hingeJoint->SetMotor({_Torque * torque, -speed * 60.0f, true});
}

float VehicalWheel::RollRatio(float speed, float angularSpeed, float radius) {
    return std::fabs(speed) / std::fabs(angularSpeed * radius);
}

// Replaces the base Start, so the body and colliders are read here again for the wheel.
void VehicalWheel::Start() {
    // Creation registered the axle already unless its connected body came later.
    eng::Joint* axle = GetComponent<eng::Joint>();
    bool linked = std::any_of(_links.begin(), _links.end(),
                              [&](const auto& l) { return l->Joint.get() == axle; });
    if (!linked) RegisterLink();
    _hingeJoint = GetComponent<eng::HingeJoint>();
    _rigidbody = GetComponent<eng::Rigidbody>();
    _sphereCollider = GetComponent<eng::SphereCollider>();
    CacheColliders();
}

void VehicalWheel::OnCollisionStay(const eng::Collision& collision) {
    if (!(_Torque > 0) || collision.contactCount < 1 || !_rigidbody) return;
    if (!(eng::Engine::Get().time.timeScale > 0)) return;
    float radius = _sphereCollider ? _sphereCollider->Radius() : 0.0f;
    // At speed 5, spin 20 and radius 0.5 the ratio is 5 / 10 = 0.5. With mass 10 and an impact
    // speed of 5.7, cut to 5, the dust strength is 0.5 x 15 / 20 = 0.375.
    float q = RollRatio(_rigidbody->Velocity().Length(), AngularSpeed(), radius);
    if (!(q <= 1.5f) || !OnOther<Ground>(collision)) return;  // no spin: inf or NaN, no dust
    ParticleElement* dust = ParticlesManager::Get(_particleName);
    if (!dust) return;
    float rv = std::trunc(collision.relativeVelocity.Length());
    dust->Emit(collision.contacts[0].point, 0, (1 - q) * (_rigidbody->Mass() + rv) / 20);
}
