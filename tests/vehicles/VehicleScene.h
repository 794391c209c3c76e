// A small vehicle for the vehicle tests: a 50 kg body on two wheels (the rear one driven, the
// front one free), a 4 kg crate fixed on top with a block fixed on the crate, built as a
// template through the registry by the components' own field names. Beside it, free floating
// probe bodies stand in for the push and move bodies where a test reads the forces applied.
#pragma once

#include <gtest/gtest.h>

#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "hazards/ParticleElement.h"
#include "hazards/ParticlesManager.h"
#include "progression/MissionSet.h"
#include "ragdoll/CharacterScene.h"
#include "run/ScoreEnum.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehiclePart.h"

namespace vehicle_test {

using eng::Json;
using eng::Vec2;
using eng::Vec3;
constexpr float kDt = 1.0f / 60.0f;

inline Json Part(const std::string& name, Vec2 at, float mass, Json shape, Json extra) {
    Json comps =
        Json::array({shape, Json{{"type", "Rigidbody"}, {"mass", mass}, {"isKinematic", true}}});
    for (auto& c : extra) comps.push_back(c);
    return Json{{"name", name},
                {"layer", 9},
                {"position", {at.x, at.y}},
                {"components", comps},
                {"children", Json::array()}};
}

inline Json Box(Vec2 size) {
    return Json{{"type", "BoxCollider"}, {"size", {size.x, size.y, 0.3}}};
}

inline Json Wheel(const std::string& name, float x, float torque) {
    return Part(name, {x, -0.2f}, 5, Json{{"type", "SphereCollider"}, {"radius", 0.3}},
                Json::array({Json{{"type", "HingeJoint"}, {"connectedBody", "body"}},
                             Json{{"type", "VehicalWheel"}, {"_Torque", torque}}}));
}

inline Json VehicleJson() {
    Json block = Part("block", {0, 0.3f}, 1, Box({0.2f, 0.2f}),
                      Json::array({Json{{"type", "FixedJoint"}, {"connectedBody", "body/crate"}},
                                   Json{{"type", "VehiclePart"}}}));
    Json crate = Part("crate", {0, 0.45f}, 4, Box({0.5f, 0.4f}),
                      Json::array({Json{{"type", "FixedJoint"}, {"connectedBody", "body"}},
                                   Json{{"type", "VehiclePart"}}}));
    crate["children"].push_back(block);
    Json body =
        Part("body", {0, 0.5f}, 50, Box({1.6f, 0.5f}),
             Json::array({Json{{"type", "VehiclePart"}, {"_centerMass", "body/centerMass"}}}));
    body["children"] =
        Json::array({Wheel("wheelRear", -0.6f, 1), Wheel("wheelFront", 0.6f, 0), crate,
                     Json{{"name", "centerMass"}, {"position", {0.1, -0.15}}}});
    return Json{{"name", "TestVehicle"},
                {"layer", 9},
                {"components", Json::array({Json{{"type", "Vehicle"},
                                                 {"ID", 3},
                                                 {"_pushBody", "body"},
                                                 {"_PushBodyForce", {1200, 0}},
                                                 {"_MoveBody", "body"},
                                                 {"_MoveForce", {600, 0}},
                                                 {"_Speed", 10},
                                                 {"_MaxTorque", 200}}})},
                {"children", Json::array({body})}};
}

class VehicleScene {
  public:
    VehicleScene() {
        // The named effects, with strength read back from the speed of the last burst.
        eng::Node* effects = scene.engine.CreateNode("effects");
        for (const char* name : {"Crash", "wheeldust"}) {
            eng::Node* n = scene.engine.CreateNode(name, effects);
            auto* ps = n->AddComponent<eng::ParticleSystem>();
            ps->startSpeed = {1, 1};
            ps->startLifetime = {0.2f, 0.2f};
            auto* e = n->AddComponent<ParticleElement>();
            e->_maxStrength = 1e9f;
            e->_emissionCount = 1;
        }
        effects->AddComponent<ParticlesManager>();
        scene.run->AllScores[ScoreEnum::VehicleBreak] = 0;
        original = eng::resources::BuildTemplate(VehicleJson(), "tests/TestVehicle");
    }

    /// A copy of the test vehicle standing on a floor, started.
    Vehicle* Spawn(bool floor = true) {
        if (floor) scene.Floor(0);
        eng::Node* copy = scene.engine.Instantiate(original, nullptr);
        scene.Steps(1);
        return copy->GetComponent<Vehicle>();
    }

    /// A free floating body that touches nothing: a force of F moves it by F/m x dt a step.
    eng::Rigidbody* Probe(float mass, Vec2 at) {
        eng::Node* n = scene.engine.CreateNode("probe");
        n->SetLayer(5);
        n->SetPosition({at.x, at.y, 0});
        n->AddComponent<eng::SphereCollider>()->SetRadius(0.1f);
        auto* body = n->AddComponent<eng::Rigidbody>();
        body->SetMass(mass);
        body->SetUseGravity(false);
        return body;
    }

    ParticleElement* Effect(const char* name) { return ParticlesManager::Get(name); }
    int VehicleScore() { return scene.run->AllScores[ScoreEnum::VehicleBreak]; }

    character_test::CharacterScene scene;
    eng::Node* original = nullptr;
};

}  // namespace vehicle_test
