// The scene of the hazard tests: the character scene (engine on the test clock, the game's
// physics layers, run controller, blood effect) plus a dust effect, bodies made to order and
// contacts made by hand for the exact boundaries.
#pragma once

#include <cmath>
#include <vector>

#include "../ragdoll/CharacterScene.h"
#include "engine/physics/Collision.h"
#include "engine/physics/SphereCollider.h"
#include "hazards/ParticleElement.h"

namespace hazard_test {

using character_test::CharacterScene;
using eng::Vec3;

class HazardScene : public CharacterScene {
  public:
    explicit HazardScene(uint32_t seed = 1) : CharacterScene(seed) {
        eng::Node* n = engine.CreateNode("Dust");
        dustSystem = n->AddComponent<eng::ParticleSystem>();
        dustSystem->playOnAwake = false;
        dustSystem->maxParticles = 1000;
        dust = n->AddComponent<ParticleElement>();
        ParticlesManager::_elements["dust"] = dust;
    }

    /// A free body with a box collider, gravity off unless asked.
    eng::Rigidbody* Body(const std::string& name, Vec3 at, float mass = 1, bool gravity = false,
                         Vec3 size = {0.5f, 0.5f, 1}) {
        eng::Node* n = engine.CreateNode(name);
        n->SetPosition(at);
        n->AddComponent<eng::BoxCollider>()->SetSize(size);
        auto* b = n->AddComponent<eng::Rigidbody>();
        b->SetMass(mass);
        b->SetUseGravity(gravity);
        return b;
    }

    /// A real character standing at the origin, every hit recorded with its damage (the
    /// multiplier set to 1 and the minimum to 0 so each hit is reported as dealt).
    StickMan* Doll(const std::string& skin = "Stickman") {
        StickMan* man = Spawn(skin, "");
        man->MinDmg = 0;
        man->BreakDmg = 1000000;
        for (auto& [name, part] : man->_AllStickPart) {
            part->DmgMultiplier = 1;
            StickManPart* p = part.get();
            part->_Hit.Subscribe([this, p](StickManPart*, int dmg) { hits.push_back({p, dmg}); });
        }
        return man;
    }

    std::vector<int> HitsOn(StickManPart* part) const {
        std::vector<int> out;
        for (auto& h : hits)
            if (h.part == part) out.push_back(h.dmg);
        return out;
    }
    int TotalDamage() const {
        int t = 0;
        for (auto& h : hits) t += h.dmg;
        return t;
    }

    struct Hit {
        StickManPart* part;
        int dmg;
    };
    std::vector<Hit> hits;
    eng::ParticleSystem* dustSystem = nullptr;
    ParticleElement* dust = nullptr;
};

/// A contact as the physics would report it to the receiver.
inline eng::Collision Contact(eng::Node* other, Vec3 relativeVelocity, Vec3 point = {},
                              Vec3 normal = {0, 1, 0}, int points = 1) {
    eng::Collision c;
    c.node = other;
    c.collider = other ? other->GetComponent<eng::Collider>() : nullptr;
    c.rigidbody = other ? other->GetComponent<eng::Rigidbody>() : nullptr;
    c.relativeVelocity = relativeVelocity;
    c.contactCount = points;
    for (int i = 0; i < points; ++i) c.contacts[i] = {point, normal, 0};
    return c;
}

inline bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace hazard_test
