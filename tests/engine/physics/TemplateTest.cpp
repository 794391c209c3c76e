// Physics components set up from templates by field name, including the spring, limit and motor
// objects of a hinge, and the mistakes a template author can make.
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/physics/PhysicsTestKit.h"

namespace physics_test {

namespace {

// Builds node trees from JSON text with resources::BuildTemplate and reads the finished components
// back. The first test instantiates this cart, compares its components with the numbers written
// here, then steps the world to show that the copied joints work. The second feeds in bad values
// while a log sink gathers the error lines, and checks both the messages and the values the
// components fell back to. The third checks layer names, a layer mask, ignored layer pairs and
// gravity. The numbers in this text and in the first test must change together.
const char* kCart = R"({
  "name": "cart",
  "position": [0, 3],
  "layer": 9,
  "components": [
    { "type": "Rigidbody", "mass": 40, "drag": 0.5, "angularDrag": 1, "useGravity": true,
      "constraints": 48, "centerOfMass": [0, -0.1], "continuousCollision": true },
    { "type": "BoxCollider", "size": [2, 0.5, 1], "center": [0, 0.1], "friction": 0.9,
      "bounciness": 0.2 }
  ],
  "children": [
    { "name": "wheel", "position": [0.8, -0.4],
      "components": [
        { "type": "SphereCollider", "radius": 0.3 },
        { "type": "Rigidbody", "mass": 5 },
        { "type": "HingeJoint", "connectedBody": ".", "breakForce": 30000,
          "useMotor": true, "motor": { "force": 300, "targetVelocity": -720, "freeSpin": true },
          "useLimits": false, "limits": { "min": -10, "max": 10 },
          "useSpring": true, "spring": { "spring": 100, "damper": 3, "targetPosition": -10 } }
      ] },
    { "name": "sensor", "position": [0, 1],
      "components": [ { "type": "CapsuleCollider", "radius": 0.2, "height": 1, "direction": 0,
                        "isTrigger": true } ] },
    { "name": "ramp",
      "components": [ { "type": "PolygonCollider", "points": [[-1, 0], [1, 0], [1, 0.5]],
                        "depth": 2 } ] },
    { "name": "seat", "position": [0, 0.5],
      "components": [ { "type": "Rigidbody", "mass": 2 }, { "type": "BoxCollider" },
                      { "type": "FixedJoint", "connectedBody": ".", "anchor": [0, -0.25],
                        "breakTorque": 500, "enableCollision": true } ] }
  ]
})";

}  // namespace

TEST_F(PhysicsTest, TemplatesSetEveryComponentByFieldName) {
    Node* original = resources::BuildTemplate(Json::parse(kCart), "test/cart");
    ASSERT_NE(original, nullptr);
    // The checks run on a copy, not on the built tree, so they cover both reading the fields and
    // cloning them.
    Node* cart = engine.Instantiate(original);
    auto* rb = cart->GetComponent<Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->Mass(), 40);
    EXPECT_EQ(rb->Drag(), 0.5f);
    EXPECT_EQ(rb->AngularDrag(), 1);
    EXPECT_EQ(rb->Constraints(), 48);
    // The template gives two numbers, [0, -0.1], and the missing z comes out as 0.
    EXPECT_EQ(rb->CenterOfMass(), Vec3(0, -0.1f, 0));
    EXPECT_TRUE(rb->ContinuousCollision());
    auto* box = cart->GetComponent<BoxCollider>();
    EXPECT_EQ(box->Size(), Vec3(2, 0.5f, 1));
    // 0.9 has no exact binary form, so this exact comparison holds only if the stored value rounds
    // to the same float as 0.9f.
    EXPECT_EQ(box->Friction(), 0.9f);
    EXPECT_EQ(box->Bounciness(), 0.2f);

    Node* wheel = cart->Find("wheel");
    auto* hinge = wheel->GetComponent<HingeJoint>();
    ASSERT_NE(hinge, nullptr);
    // rb belongs to the copy, so a joint still pointing at the body in the built tree would fail.
    EXPECT_EQ(hinge->ConnectedBody(), rb);  // "." is the root, in the copy too
    EXPECT_EQ(hinge->BreakForce(), 30000);
    EXPECT_TRUE(hinge->UseMotor());
    EXPECT_EQ(hinge->Motor(), (JointMotor{300, -720, true}));
    // The limits block is read even though useLimits is false, so switching the limits on later
    // would find -10 and 10 in place.
    EXPECT_EQ(hinge->Limits(), (JointLimits{-10, 10}));
    EXPECT_EQ(hinge->Spring(), (JointSpring{100, 3, -10}));
    auto* sensor = cart->Find("sensor")->GetComponent<CapsuleCollider>();
    EXPECT_TRUE(sensor->IsTrigger());
    EXPECT_EQ(sensor->Direction(), 0);
    EXPECT_EQ(sensor->AttachedRigidbody(), rb);  // a child without a body joins the cart
    EXPECT_EQ(cart->Find("ramp")->GetComponent<PolygonCollider>()->Points().size(), 3u);
    auto* seatJoint = cart->Find("seat")->GetComponent<FixedJoint>();
    EXPECT_EQ(seatJoint->Anchor(), Vec3(0, -0.25f, 0));
    EXPECT_EQ(seatJoint->BreakTorque(), 500);
    // The seat's template sets breakTorque but no breakForce, so this is the default: a joint that
    // force does not break.
    EXPECT_EQ(seatJoint->BreakForce(), Physics::kInfinity);
    EXPECT_TRUE(seatJoint->EnableCollision());

    // The copy is a working assembly: the wheel spins at its motor speed.
    world.SetGravity({0, 0, 0});
    // Gravity is off so that weight does not disturb the spin. The template leaves the limits off,
    // as a range of -10 to 10 would stop the wheel, and although the spring is on too, the speed
    // expected is the motor's.
    Steps(120);
    EXPECT_NEAR(hinge->Velocity(), -720, 15);
    // A second copy is a separate body with its own joints.
    Node* other = engine.Instantiate(original, {10, 3, 0}, Quat());
    // If the second wheel were joined to the first cart, this comparison with its own root would
    // fail.
    EXPECT_EQ(other->Find("wheel")->GetComponent<HingeJoint>()->ConnectedBody(),
              other->GetComponent<Rigidbody>());
}

TEST_F(PhysicsTest, TemplateMistakesAreReportedWithFileNodeAndField) {
    std::vector<std::string> errors;
    log::SetQuiet(true);
    // The sink holds errors by reference, so it has to be removed before this test returns.
    log::SetSink([&](bool isError, std::string_view text) {
        if (isError) errors.emplace_back(text);
    });
    Json tree = Json::parse(R"({
      "name": "bad",
      "components": [
        { "type": "Rigidbody", "mass": -3, "constraints": 500 },
        { "type": "HingeJoint", "spring": { "stiffness": 10 }, "limits": { "min": 20, "max": -20 },
          "motor": { "force": "lots" } },
        { "type": "CapsuleCollider", "direction": 2 }
      ]
    })");
    Node* original = resources::BuildTemplate(tree, "test/bad");
    // Removed straight after the build and ahead of the ASSERT below, which can leave the test
    // early and would otherwise leave a sink pointing at a dead vector.
    log::SetSink({});
    log::SetQuiet(false);
    // Looks for a piece of text in any collected line, so the checks depend neither on the order
    // of the messages nor on the words around them.
    auto has = [&](const std::string& what) {
        for (auto& e : errors)
            if (e.find(what) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("test/bad")) << "file named";
    EXPECT_TRUE(has("HingeJoint.spring: unknown field stiffness"));
    EXPECT_TRUE(has("HingeJoint.motor: force: expected a number"));
    EXPECT_TRUE(has("mass -3 must be above 0"));
    EXPECT_TRUE(has("constraints 500"));
    EXPECT_TRUE(has("limits min 20 is above max -20"));
    EXPECT_TRUE(has("direction 2 must be 0 (x) or 1 (y)"));
    // What could be read, was; what could not, fell back to something that works.
    ASSERT_NE(original, nullptr);
    // The rejected -3 is not clamped to some small value; the body ends up with mass 1.
    EXPECT_EQ(original->GetComponent<Rigidbody>()->Mass(), 1);
    // Reversed limits are put in order rather than dropped: min 20 and max -20 become -20 and 20.
    EXPECT_EQ(original->GetComponent<HingeJoint>()->Limits(), (JointLimits{-20, 20}));
    EXPECT_EQ(original->GetComponent<CapsuleCollider>()->Direction(), 1);
}

TEST_F(PhysicsTest, TheLayerSettingsNameTheLayersTheGameUses) {
    EXPECT_EQ(Physics::LayerToName(0), "Default");
    EXPECT_EQ(Physics::LayerToName(5), "Interface");
    EXPECT_EQ(Physics::LayerToName(8), "Character");
    EXPECT_EQ(Physics::LayerToName(9), "Vehicle");
    EXPECT_EQ(Physics::LayerToName(15), "BrokenParts");
    // Bits 8 and 9 give 256 + 512 = 768, the two layers named above.
    EXPECT_EQ(Physics::GetMask({"Character", "Vehicle"}), (1u << 8) | (1u << 9));
    // The loop includes layer 5 itself, so interface nodes do not collide with each other either.
    for (int layer = 0; layer < Physics::kLayerCount; ++layer)
        EXPECT_TRUE(world.GetIgnoreLayerCollision(5, layer)) << layer;  // the interface
    EXPECT_TRUE(world.GetIgnoreLayerCollision(8, 8));  // a rag doll's parts overlap in the plane
    EXPECT_FALSE(world.GetIgnoreLayerCollision(8, 9));
    EXPECT_FALSE(world.GetIgnoreLayerCollision(8, 0));
    EXPECT_NEAR(world.Gravity().y, -9.81f, 1e-4f);
}

}  // namespace physics_test
