// A 65 kg, 14-part rag doll built from code for the joint tests: nested part nodes whose
// origins are their hinge pivots, facing +x, standing with its feet at y = 0 when placed at
// the origin. The real characters are templates; this one only has to be physically alike.
#pragma once

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

using namespace eng;

struct DollPart {
    const char* name;
    const char* parent;  ///< nullptr for the root part
    Vec2 pivot;          ///< in the parent's frame
    enum { Box, Capsule, Sphere, Foot } shape;
    Vec2 size;           ///< box size, capsule (radius, height), sphere (radius, -); a foot is
                         ///< a capsule along x
    Vec2 center;         ///< collider centre, also the centre of mass
    float mass;          ///< kg
    JointLimits limits;  ///< degrees
};

inline const std::vector<DollPart>& DollParts() {
    static const std::vector<DollPart> parts = {
        // Masses follow human segment shares of 65 kg: trunk 50 %, head 8 %, upper arm 2.7 %,
        // forearm and hand 2.2 %, thigh 10 %, shank 4.65 %, foot 1.45 %.
        {"spine1", nullptr, {0, 1.04f}, DollPart::Box, {0.30f, 0.22f}, {0, 0}, 10.5f, {}},
        {"spine2",
         "spine1",
         {0, 0.11f},
         DollPart::Box,
         {0.30f, 0.22f},
         {0, 0.11f},
         10.0f,
         {-40, 25}},
        {"spine3",
         "spine2",
         {0, 0.22f},
         DollPart::Box,
         {0.34f, 0.28f},
         {0, 0.14f},
         12.0f,
         {-40, 25}},
        {"head", "spine3", {0, 0.28f}, DollPart::Sphere, {0.12f, 0}, {0, 0.16f}, 5.2f, {-50, 40}},
        {"armLU",
         "spine3",
         {0, 0.24f},
         DollPart::Capsule,
         {0.055f, 0.32f},
         {0, -0.16f},
         1.75f,
         {-90, 175}},
        {"armLL",
         "armLU",
         {0, -0.32f},
         DollPart::Capsule,
         {0.05f, 0.34f},
         {0, -0.17f},
         1.45f,
         {0, 150}},
        {"armRU",
         "spine3",
         {0, 0.24f},
         DollPart::Capsule,
         {0.055f, 0.32f},
         {0, -0.16f},
         1.75f,
         {-90, 175}},
        {"armRL",
         "armRU",
         {0, -0.32f},
         DollPart::Capsule,
         {0.05f, 0.34f},
         {0, -0.17f},
         1.45f,
         {0, 150}},
        {"legLU",
         "spine1",
         {0, -0.10f},
         DollPart::Capsule,
         {0.075f, 0.44f},
         {0, -0.22f},
         6.5f,
         {-45, 130}},
        {"legLL",
         "legLU",
         {0, -0.44f},
         DollPart::Capsule,
         {0.06f, 0.42f},
         {0, -0.21f},
         3.0f,
         {-150, 0}},
        {"footL",
         "legLL",
         {0, -0.38f},
         DollPart::Foot,
         {0.035f, 0.24f},
         {0.06f, -0.035f},
         0.95f,
         {-30, 30}},
        {"legRU",
         "spine1",
         {0, -0.10f},
         DollPart::Capsule,
         {0.075f, 0.44f},
         {0, -0.22f},
         6.5f,
         {-45, 130}},
        {"legRL",
         "legRU",
         {0, -0.44f},
         DollPart::Capsule,
         {0.06f, 0.42f},
         {0, -0.21f},
         3.0f,
         {-150, 0}},
        {"footR",
         "legRL",
         {0, -0.38f},
         DollPart::Foot,
         {0.035f, 0.24f},
         {0.06f, -0.035f},
         0.95f,
         {-30, 30}},
    };
    return parts;
}

struct Doll {
    Node* root = nullptr;
    std::map<std::string, Node*> parts;
    std::map<std::string, HingeJoint*> hinges;  ///< every part but spine1
    std::map<std::string, Vec3> pivotInParent;  ///< for measuring how far a joint opens

    Rigidbody* Body(const std::string& part) const {
        return parts.at(part)->GetComponent<Rigidbody>();
    }
    float TotalMass() const {
        float m = 0;
        for (auto& [name, n] : parts) m += n->GetComponent<Rigidbody>()->Mass();
        return m;
    }
    /// Largest distance between the two sides of any hinge pivot (units).
    float WorstOpening() const {
        float worst = 0;
        for (auto& [name, hinge] : hinges) {
            Node* own = parts.at(name);
            Vec3 a = own->Position();
            Vec3 b = own->Parent()->TransformPoint(pivotInParent.at(name));
            worst = std::max(worst, Vec2::Dot((a - b).xy(), (a - b).xy()));
        }
        return std::sqrt(worst);
    }
    void SetSprings(float stiffness, float damper, const std::map<std::string, float>& targets) {
        for (auto& [name, hinge] : hinges) {
            auto it = targets.find(name);
            hinge->SetSpring({stiffness, damper, it == targets.end() ? 0.0f : it->second});
            hinge->SetUseSpring(true);
        }
    }
};

/// Builds the doll at `offset` with hinge angles `pose` (degrees, counter-clockwise, per part)
/// applied at build time: the joints' zero is the pose it is built in.
inline Doll BuildDoll(Engine& engine, Vec2 offset, const std::map<std::string, float>& pose = {},
                      int layer = 8) {
    Doll d;
    d.root = engine.CreateNode("doll");
    d.root->SetPosition({offset.x, offset.y, 0});
    for (const DollPart& p : DollParts()) {
        Node* parent = p.parent ? d.parts.at(p.parent) : d.root;
        Node* n = engine.CreateNode(p.name, parent);
        n->SetLayer(layer);
        n->SetLocalPosition({p.pivot.x, p.pivot.y, 0});
        auto it = pose.find(p.name);
        n->SetLocalRotation(Quat::FromZ(it == pose.end() ? 0.0f : it->second));
        Vec3 center{p.center.x, p.center.y, 0};
        if (p.shape == DollPart::Box) {
            auto* c = n->AddComponent<BoxCollider>();
            c->SetSize({p.size.x, p.size.y, 0.3f});
            c->SetCenter(center);
        } else if (p.shape == DollPart::Capsule || p.shape == DollPart::Foot) {
            auto* c = n->AddComponent<CapsuleCollider>();
            c->SetRadius(p.size.x);
            c->SetHeight(p.size.y);
            c->SetDirection(p.shape == DollPart::Foot ? 0 : 1);
            c->SetCenter(center);
        } else {
            auto* c = n->AddComponent<SphereCollider>();
            c->SetRadius(p.size.x);
            c->SetCenter(center);
        }
        auto* rb = n->AddComponent<Rigidbody>();
        rb->SetMass(p.mass);
        rb->SetCenterOfMass(center);
        rb->SetAngularDrag(0.05f);
        std::string name = p.name;
        rb->SetContinuousCollision(name == "head" || name == "armLL" || name == "armRL" ||
                                   name == "legLL" || name == "legRL" || name == "footL" ||
                                   name == "footR");
        d.parts[p.name] = n;
        if (p.parent) {
            auto* h = n->AddComponent<HingeJoint>();
            h->SetConnectedBody(parent->GetComponent<Rigidbody>());
            h->SetLimits(p.limits);
            h->SetUseLimits(true);
            d.hinges[p.name] = h;
            d.pivotInParent[p.name] = {p.pivot.x, p.pivot.y, 0};
        }
    }
    return d;
}

}  // namespace physics_test
