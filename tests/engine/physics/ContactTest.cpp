// Contact and trigger events, the layer matrix, callbacks that create and destroy, the queries
// and the debug-draw data, against the real Bullet world.
#include <cmath>
#include <functional>
#include <set>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsTestKit.h"

namespace physics_test {

namespace {

/// Records every physics callback its node receives.
struct Listener : Component {
    struct Hit {
        std::string kind;
        std::string other;
        Collision collision;
        int64_t step;
    };
    std::vector<Hit> hits;
    std::function<void(const Collision&)> onEnter;
    int64_t Step() const { return Engine::Get().time.fixedStepCount; }
    void OnCollisionEnter(const Collision& c) override {
        hits.push_back({"enter", c.node->Name(), c, Step()});
        if (onEnter) onEnter(c);
    }
    void OnCollisionStay(const Collision& c) override {
        hits.push_back({"stay", c.node->Name(), c, Step()});
    }
    void OnCollisionExit(const Collision& c) override {
        hits.push_back({"exit", c.node->Name(), c, Step()});
    }
    void OnTriggerEnter(Collider* other) override {
        hits.push_back({"tenter", other->node()->Name(), {}, Step()});
    }
    void OnTriggerStay(Collider* other) override {
        hits.push_back({"tstay", other->node()->Name(), {}, Step()});
    }
    void OnTriggerExit(Collider* other) override {
        hits.push_back({"texit", other->node()->Name(), {}, Step()});
    }
    int Count(const std::string& kind) const {
        int n = 0;
        for (auto& h : hits) n += h.kind == kind;
        return n;
    }
    const Hit* First(const std::string& kind) const {
        for (auto& h : hits)
            if (h.kind == kind) return &h;
        return nullptr;
    }
};

}  // namespace

TEST_F(PhysicsTest, ContactsBeginOncePersistEachStepAndEndOnce) {
    Node* ground = Ground();
    auto* groundEar = ground->AddComponent<Listener>();
    Node* box = Box("box", {0, 1.5f}, {1, 1}, 2);
    auto* ear = box->AddComponent<Listener>();
    Body(box)->SetVelocity({1, -4, 0});  // slides once it lands: stays awake

    Steps(40);
    ASSERT_EQ(ear->Count("enter"), 1);
    const Listener::Hit& enter = *ear->First("enter");
    EXPECT_EQ(enter.other, "ground");
    EXPECT_EQ(enter.collision.rigidbody, nullptr);  // static ground
    EXPECT_EQ(enter.collision.thisCollider, box->GetComponent<Collider>());
    ASSERT_GE(enter.collision.contactCount, 1);
    for (const ContactPoint& p : enter.collision.Contacts()) {
        EXPECT_NEAR(p.normal.y, 1, 1e-3f);  // from the ground toward the box
        EXPECT_NEAR(p.point.y, 0, 0.05f);
    }
    // Relative velocity is the other body's minus this one's, taken before the step: the box
    // was falling at about 4 + g t when it struck.
    EXPECT_GT(enter.collision.relativeVelocity.y, 4);
    EXPECT_NEAR(enter.collision.relativeVelocity.x, -1, 0.05f);
    // The ground sees the same contact from its side.
    ASSERT_EQ(groundEar->Count("enter"), 1);
    const Collision& g = groundEar->First("enter")->collision;
    EXPECT_EQ(g.rigidbody, Body(box));
    EXPECT_NEAR(g.GetContact(0).normal.y, -1, 1e-3f);
    EXPECT_NEAR(g.relativeVelocity.y, -enter.collision.relativeVelocity.y, 1e-5f);

    // One stay per step after the enter while the box stays down.
    int64_t enterStep = enter.step;
    EXPECT_EQ(ear->Count("stay"), int(engine.time.fixedStepCount - enterStep));
    EXPECT_EQ(ear->Count("exit"), 0);

    Body(box)->SetVelocity({0, 6, 0});  // leaves the ground
    Steps(20);
    EXPECT_EQ(ear->Count("exit"), 1);
    EXPECT_EQ(groundEar->Count("exit"), 1);
    EXPECT_EQ(ear->First("exit")->collision.contactCount, 0);
    EXPECT_EQ(ear->Count("enter"), 1);
}

namespace {

/// Hears only beginnings and ends (as a ground check does), through a class between it and
/// Component, with another base first: its hooks must still be found.
struct Tally {
    virtual ~Tally() = default;
    int enters = 0, exits = 0;
};
struct EdgeEar : Component {
    Tally* tally = nullptr;
    void OnCollisionEnter(const Collision&) override { ++tally->enters; }
    void OnCollisionExit(const Collision&) override { ++tally->exits; }
};
struct MixedEar : Tally, EdgeEar {
    MixedEar() { tally = this; }
};
/// Overrides nothing a contact calls.
struct Deaf : Component {
    void OnJointBreak(float) override {}
};
/// Its end-of-contact hook is out of sight from outside the class, so it must count as heard.
class HiddenExit : public Component {
    void OnCollisionExit(const Collision&) override {}
};

constexpr uint8_t kAllContactHooks = Component::kHearEnter | Component::kHearStay |
                                     Component::kHearExit | Component::kHearTriggerEnter |
                                     Component::kHearTriggerStay | Component::kHearTriggerExit;
static_assert(Component::InheritedContactHooks<Deaf>() == kAllContactHooks);
static_assert(Component::InheritedContactHooks<MixedEar>() ==
              (kAllContactHooks & ~(Component::kHearEnter | Component::kHearExit)));
static_assert(Component::InheritedContactHooks<HiddenExit>() ==
              (kAllContactHooks & ~Component::kHearExit));

}  // namespace

TEST_F(PhysicsTest, ContactsAreTrackedOnlyWhileSomeoneListens) {
    Ground();
    Node* box = Box("box", {0, 0.5f}, {1, 1}, 2);
    box->AddComponent<Deaf>();
    Body(box)->SetVelocity({1, 0, 0});  // slides: stays awake
    Steps(5);
    // Nothing on the pair overrides a contact hook, so it is not followed: for a listener
    // joining now the contact begins.
    auto* ear = box->AddComponent<MixedEar>();
    Steps(11);
    EXPECT_EQ(ear->enters, 1);
    EXPECT_EQ(ear->exits, 0);
    // A full listener added now hears stays from its first step on, and no second begin.
    auto* full = box->AddComponent<Listener>();
    Steps(3);
    EXPECT_EQ(full->Count("enter"), 0);
    EXPECT_EQ(full->Count("stay"), 3);
    Body(box)->SetVelocity({0, 6, 0});
    Steps(20);
    EXPECT_EQ(ear->exits, 1);
    EXPECT_EQ(full->Count("exit"), 1);
    // Listeners gone: the pair is dropped, so it begins again for a listener that comes back.
    engine.Destroy(ear);
    engine.Destroy(full);
    Steps(60);
    auto* late = box->AddComponent<Listener>();
    Steps(1);
    EXPECT_EQ(late->Count("enter"), 1);
    EXPECT_EQ(late->Count("stay"), 0);
}

TEST_F(PhysicsTest, AColliderEnabledUnderAListenerIsHeardInAWorldThatHeardNothing) {
    Ground();
    Node* box = Box("box", {0, 0.5f}, {1, 1}, 2);
    Body(box)->SetVelocity({1, 0, 0});  // slides: stays awake
    Node* probe = Box("probe", {3, 0.25f}, {0.5f, 0.5f}, 1);
    auto* ear = probe->AddComponent<Listener>();
    auto* collider = probe->GetComponent<BoxCollider>();
    collider->SetEnabled(false);
    Steps(5);  // nothing in the world can hear a contact
    ASSERT_EQ(ear->Count("enter"), 0);
    collider->SetEnabled(true);  // no component added or destroyed
    Steps(3);
    EXPECT_EQ(ear->Count("enter"), 1);
}

TEST_F(PhysicsTest, PrimingFromACallbackIsRefusedAndTheStepGoesOn) {
    Ground();
    Node* box = Box("box", {0, 0.52f}, {1, 1}, 2);
    Body(box)->SetVelocity({1, 0, 0});  // slides: stays awake
    auto* ear = box->AddComponent<Listener>();
    std::vector<std::string> errors;
    log::SetSink([&](bool isError, std::string_view line) {
        if (isError) errors.emplace_back(line);
    });
    ear->onEnter = [&](const Collision&) { world.Prime(); };
    Steps(20);
    log::SetSink({});
    ASSERT_EQ(ear->Count("enter"), 1);
    EXPECT_GE(ear->Count("stay"), 5);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Prime was called from a physics callback"), std::string::npos);
}

TEST_F(PhysicsTest, TriggersReportEnterEachStepInsideAndExitButPushNothing) {
    Node* zone = Box("zone", {0, 5}, {4, 2}, 0);
    zone->GetComponent<Collider>()->SetTrigger(true);
    auto* zoneEar = zone->AddComponent<Listener>();
    Node* ball = engine.CreateNode("ball");
    ball->SetPosition({0, 9, 0});
    ball->AddComponent<SphereCollider>()->SetRadius(0.25f);
    ball->AddComponent<Rigidbody>();
    auto* ballEar = ball->AddComponent<Listener>();
    Steps(120);  // falls through the zone
    EXPECT_EQ(zoneEar->Count("tenter"), 1);
    EXPECT_EQ(zoneEar->Count("texit"), 1);
    EXPECT_GT(zoneEar->Count("tstay"), 5);
    EXPECT_EQ(ballEar->Count("tenter"), 1);
    EXPECT_EQ(ballEar->First("tenter")->other, "zone");
    EXPECT_EQ(ballEar->Count("texit"), 1);
    EXPECT_EQ(zoneEar->Count("enter"), 0);  // no contact events for triggers
    EXPECT_LT(ball->Position().y, 2);       // nothing held it up
}

TEST_F(PhysicsTest, LayersTheMatrixSeparatesNeverTouch) {
    Ground();
    // The shipped settings: the interface layer touches nothing, 15 does not touch 9.
    EXPECT_TRUE(world.GetIgnoreLayerCollision(5, 0));
    EXPECT_TRUE(world.GetIgnoreLayerCollision(15, 9));
    EXPECT_FALSE(world.GetIgnoreLayerCollision(15, 0));
    EXPECT_EQ(Physics::LayerToName(15), "BrokenParts");
    EXPECT_EQ(Physics::NameToLayer("Vehicle"), 9);

    Node* vehiclePart = Box("vehicle", {0, 0.5f}, {2, 1}, 50);
    vehiclePart->SetLayer(9);
    Node* broken = Box("broken", {0, 3}, {1, 1}, 1);
    broken->SetLayer(15);
    Node* same = Box("same", {3, 3}, {1, 1}, 1);
    Node* under = Box("under", {3, 0.5f}, {2, 1}, 50);
    same->SetLayer(9);
    under->SetLayer(9);
    auto* ear = broken->AddComponent<Listener>();
    Steps(90);
    EXPECT_LT(broken->Position().y, 1.0f);  // fell through the vehicle part to the ground
    EXPECT_EQ(ear->Count("enter"), 1);
    EXPECT_EQ(ear->First("enter")->other, "ground");
    EXPECT_NEAR(same->Position().y, 1.5f, 0.05f);  // same layer: lands on top

    // Changing a node's layer at run time re-files it; the matrix changes at run time too.
    under->SetLayer(15);
    Steps(60);
    EXPECT_LT(same->Position().y, 1.0f);
    Physics::IgnoreLayerCollision(15, 0);
    Steps(60);
    EXPECT_LT(broken->Position().y, -1.0f);  // now through the ground as well
}

TEST_F(PhysicsTest, CallbacksMayDestroyAndCreateWhileEventsAreSent) {
    Ground();
    // Both land in the same step; whichever hears it first destroys the other and makes a new
    // body. The destroyed one's event of that step must not reach it.
    Node* a = Box("a", {0, 1}, {1, 1}, 1);
    Node* b = Box("b", {3, 1}, {1, 1}, 1);
    std::vector<std::string> heard;  // outlives the nodes
    Node* spawned = nullptr;
    auto destroyOther = [&](Node* self, Node* other) {
        return [&, self, other](const Collision&) {
            heard.push_back(self->Name());
            if (spawned) return;
            engine.Destroy(other);
            spawned = Box("spawned", {6, 1}, {1, 1}, 1);
            Body(spawned)->AddForce({0, 5, 0}, ForceMode::VelocityChange);
        };
    };
    a->AddComponent<Listener>()->onEnter = destroyOther(a, b);
    b->AddComponent<Listener>()->onEnter = destroyOther(b, a);
    Ref<Node> refA = a, refB = b;
    Steps(150);
    ASSERT_NE(spawned, nullptr);
    EXPECT_TRUE((refA == nullptr) != (refB == nullptr));  // exactly one is gone
    ASSERT_EQ(heard.size(), 1u);                          // and it heard nothing
    EXPECT_EQ(heard[0], refA ? "a" : "b");
    Node* survivor = refA ? a : b;
    EXPECT_NEAR(survivor->Position().y, 0.5f, 0.02f);
    EXPECT_NEAR(spawned->Position().y, 0.5f, 0.02f);  // it hopped and came back down
}

TEST_F(PhysicsTest, CompoundChildrenReportToTheirOwnNodeAndToTheBodyNode) {
    Ground();
    Node* cart = Box("cart", {0, 2}, {2, 0.5f}, 10);
    Node* wheel = engine.CreateNode("wheel", cart);
    wheel->SetLocalPosition({0.8f, -0.5f, 0});
    wheel->AddComponent<SphereCollider>()->SetRadius(0.25f);
    auto* cartEar = cart->AddComponent<Listener>();
    auto* wheelEar = wheel->AddComponent<Listener>();
    Steps(60);
    ASSERT_GE(wheelEar->Count("enter"), 1);
    EXPECT_EQ(wheelEar->First("enter")->collision.thisCollider, wheel->GetComponent<Collider>());
    ASSERT_GE(cartEar->Count("enter"), 1);
    EXPECT_EQ(cartEar->First("enter")->collision.thisCollider, wheel->GetComponent<Collider>());
}

TEST_F(PhysicsTest, DisabledCollidersLeaveTheWorldAndComeBack) {
    Ground();
    Node* box = Box("box", {0, 0.5f}, {1, 1}, 1);
    Steps(10);
    Collider* groundCollider = engine.Root()->Find("ground")->GetComponent<Collider>();
    groundCollider->SetEnabled(false);
    Body(box)->WakeUp();
    Steps(30);
    EXPECT_LT(box->Position().y, -0.5f);
    groundCollider->SetEnabled(true);
    box->SetPosition({0, 2, 0});
    Steps(90);
    EXPECT_NEAR(box->Position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsTest, SphereOverlapFindsWhatTouchesInEngineOrderWithTriggersAndMask) {
    Node* far = Box("far", {10, 0}, {1, 1}, 0);
    Node* near2 = Box("near2", {1.2f, 0}, {1, 1}, 0);  // edge at 0.7: inside radius 1
    Node* near1 = Box("near1", {-1.2f, 0}, {1, 1}, 0);
    Node* trigger = Box("trigger", {0, 1.2f}, {1, 1}, 0);
    trigger->GetComponent<Collider>()->SetTrigger(true);
    Node* masked = Box("masked", {0, -1.2f}, {1, 1}, 0);
    masked->SetLayer(9);
    std::vector<Collider*> hits = Physics::OverlapSphere({0, 0, 0}, 1);
    std::vector<std::string> names;
    for (Collider* c : hits) names.push_back(c->node()->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"near2", "near1", "trigger", "masked"}));
    std::vector<Collider*> out;
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1, out, ~(1u << 9)), 3);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 0.5f, out), 0);  // nothing reaches 0.5
    EXPECT_EQ(Physics::OverlapSphere({10, 0, 0}, 0, out), 1);    // radius 0: containing it
    EXPECT_EQ(out[0], far->GetComponent<Collider>());
    engine.Destroy(near1);  // destroyed colliders are gone at once
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1, out), 3);
    (void)near2;
}

TEST_F(PhysicsTest, RaycastFindsTheClosestHitRespectsMaskLengthAndTriggers) {
    Node* wall = Box("wall", {5, 0}, {1, 4}, 0);
    Node* closer = Box("closer", {3, 0}, {0.5f, 4}, 0);
    closer->SetLayer(9);
    Node* zone = Box("zone", {1.5f, 0}, {0.5f, 4}, 0);
    zone->GetComponent<Collider>()->SetTrigger(true);
    Node* body = Box("body", {8, 0}, {1, 1}, 2);
    Body(body)->SetUseGravity(false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {2, 0, 0}, 100, hit));
    EXPECT_EQ(hit.collider, closer->GetComponent<Collider>());
    EXPECT_NEAR(hit.point.x, 2.75f, 1e-3f);
    EXPECT_NEAR(hit.distance, 2.75f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-3f);
    EXPECT_EQ(hit.rigidbody, nullptr);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, hit, ~(1u << 9)));
    EXPECT_EQ(hit.collider, wall->GetComponent<Collider>());
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, hit, 1u << 0, true));
    EXPECT_EQ(hit.collider, zone->GetComponent<Collider>());       // asked for triggers
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 1, hit));  // too short
    ASSERT_TRUE(Physics::Raycast({10, 0, 0}, {-1, 0, 0}, 5, hit));
    EXPECT_EQ(hit.rigidbody, Body(body));
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {1, 0, 0}, 100, hit));  // passes above
}

TEST_F(PhysicsTest, DebugDrawListsOutlinesAnchorsAndContacts) {
    Ground();
    Node* box = Box("box", {0, 0.5f}, {1, 1}, 1);
    Node* arm = Box("arm", {0, 3}, {0.2f, 1}, 1);
    arm->AddComponent<HingeJoint>();  // to the world
    world.SetDebugDrawEnabled(true);
    Steps(2);
    const PhysicsDebugDraw& d = world.DebugDraw();
    EXPECT_EQ(d.lines.size(), 12u);  // three boxes, four edges each
    ASSERT_EQ(d.jointAnchors.size(), 1u);
    EXPECT_NEAR(d.jointAnchors[0].y, 3, 0.01f);
    ASSERT_FALSE(d.contacts.empty());
    for (auto& c : d.contacts) EXPECT_NEAR(c.point.y, 0, 0.05f);
    (void)box;
}

}  // namespace physics_test

namespace physics_test {

// Hundreds of pairs touch, part and touch again while boxes bounce in a pit and some are
// destroyed: every listener must see each pair enter once, stay only while it touches and
// exit once, however the pair bookkeeping stores and moves its entries.
TEST_F(PhysicsTest, ManyPairsEnterStayAndExitInOrder) {
    Ground();
    Box("wallL", {-4.5f, 5}, {1, 10}, 0);
    Box("wallR", {4.5f, 5}, {1, 10}, 0);
    std::vector<Node*> boxes;
    std::vector<std::string> names;
    std::vector<Listener*> ears;
    for (int i = 0; i < 160; ++i) {
        Node* n = Box(Str("box", i), {-3.5f + 0.9f * float(i % 8), 0.5f + 0.9f * float(i / 8)},
                      {0.6f, 0.6f}, 1);
        n->GetComponent<BoxCollider>()->SetBounciness(0.7f);
        Body(n)->SetVelocity({float(i % 5) - 2, float(i % 3), 0});
        boxes.push_back(n);
        names.push_back(n->Name());
        ears.push_back(n->AddComponent<Listener>());
    }
    Steps(150);
    std::set<std::string> gone;
    for (int i = 0; i < 160; i += 7) {
        gone.insert(names[size_t(i)]);
        engine.Destroy(boxes[size_t(i)]);
    }
    Steps(150);
    int enters = 0, exits = 0;
    for (int i = 0; i < 160; ++i) {
        if (gone.count(names[size_t(i)])) continue;
        std::set<std::string> touching;
        std::set<std::pair<int64_t, std::string>> seen;
        for (const Listener::Hit& h : ears[size_t(i)]->hits) {
            if (gone.count(h.other)) continue;  // its pairs went with it
            SCOPED_TRACE(Str(names[size_t(i)], " ", h.kind, " ", h.other, " ", h.step));
            EXPECT_TRUE(seen.insert({h.step, h.other}).second) << "two events in one step";
            if (h.kind == "enter") {
                EXPECT_TRUE(touching.insert(h.other).second);
                ++enters;
            } else if (h.kind == "stay") {
                EXPECT_TRUE(touching.count(h.other));
            } else if (h.kind == "exit") {
                EXPECT_EQ(touching.erase(h.other), 1u);
                ++exits;
            }
        }
    }
    EXPECT_GT(enters, 400);  // the pit really churns
    EXPECT_GT(exits, 200);
}

}  // namespace physics_test
