// Shared fixture of the physics tests: an engine on the test clock with a physics world
// attached, and builders for the small scenes the tests use.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

using namespace eng;

constexpr double kStep = 1.0 / 60.0;

class PhysicsTest : public ::testing::Test {
  protected:
    PhysicsTest() {
        RegisterPhysicsComponents();
        world.Attach(engine);
    }

    /// Runs `n` frames of one physics step each.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.StepFrame(kStep);
    }

    /// A box node; mass 0 makes it static (no Rigidbody).
    Node* Box(const std::string& name, Vec2 position, Vec2 size, float mass,
              Node* parent = nullptr) {
        Node* n = engine.CreateNode(name, parent);
        n->SetPosition({position.x, position.y, 0});
        n->AddComponent<BoxCollider>()->SetSize({size.x, size.y, 1});
        if (mass > 0) n->AddComponent<Rigidbody>()->SetMass(mass);
        return n;
    }
    /// Static ground whose top is at y = top.
    Node* Ground(float top = 0, float width = 200) {
        return Box("ground", {0, top - 0.5f}, {width, 1}, 0);
    }
    /// A 1 x 1 box floating without gravity: only what the test applies moves it.
    Rigidbody* FreeBody(float mass, Vec2 at = {0, 10}) {
        Node* n = engine.CreateNode("free");
        n->SetPosition({at.x, at.y, 0});
        n->AddComponent<BoxCollider>();
        auto* rb = n->AddComponent<Rigidbody>();
        rb->SetMass(mass);
        rb->SetUseGravity(false);
        return rb;
    }
    static Rigidbody* Body(Node* n) { return n->GetComponent<Rigidbody>(); }

    Engine engine;
    PhysicsWorld world{7};
};

}  // namespace physics_test
