// The joint-link graph and the ground search: through links, through a part resting on
// another assembly, across broken links, with overlapping ground contacts and with cycles.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/HingeJoint.h"
#include "ragdoll/GroundCheck.h"
#include "ragdoll/TestDoll.h"

namespace ragdoll_test {

class GroundCheckTest : public ::testing::Test {
  protected:
    /// A box part; `joinTo` gets a hinge at this part's origin. Kinematic parts hang still.
    GroundCheck* Piece(const std::string& name, Vec2 at, bool kinematic,
                       GroundCheck* joinTo = nullptr, int layer = 0) {
        eng::Node* n = scene.engine.CreateNode(name);
        n->SetLayer(layer);
        n->SetPosition({at.x, at.y, 0});
        n->AddComponent<eng::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
        auto* rb = n->AddComponent<eng::Rigidbody>();
        rb->SetMass(2);
        rb->SetKinematic(kinematic);
        if (joinTo)
            n->AddComponent<eng::HingeJoint>()->SetConnectedBody(
                joinTo->GetComponent<eng::Rigidbody>());
        // The link is made when the part is created, so the joint must exist first.
        return n->AddComponent<GroundCheck>();
    }
    static eng::Joint* JointOf(GroundCheck* g) { return g->GetComponent<eng::Joint>(); }

    RagdollScene scene;
};

TEST_F(GroundCheckTest, LinksTakeIdsCountingDownAndJoinBothEnds) {
    // The counter is shared by every link ever made: start this test from a fresh count.
    GroundCheck::GdLink::_lastId = 0;
    std::vector<GroundCheck*> chain{Piece("p0", {0, 5}, true)};
    for (int i = 1; i <= 10; ++i)
        chain.push_back(Piece(eng::Str("p", i), {float(i), 5}, true, chain.back()));
    // Each middle part holds its own link, then the next part's.
    ASSERT_EQ(chain[1]->_links.size(), 2u);
    EXPECT_EQ(chain[1]->_links[0]->Id, -1);
    ASSERT_EQ(chain[10]->_links.size(), 1u);
    EXPECT_EQ(chain[10]->_links[0]->Id, -10);
    // One shared record at both ends: the parent lists it too, after its own.
    EXPECT_EQ(chain[0]->_links.size(), 1u);
    EXPECT_EQ(chain[0]->_links[0], chain[1]->_links[0]);
    EXPECT_EQ(chain[5]->_links[0]->Parent.get(), chain[4]);
    EXPECT_EQ(chain[5]->_links[0]->Child.get(), chain[5]);
    EXPECT_EQ(chain[5]->_links[1]->Id, -6);
    // No joint, or a joint to the world, or to a body without a GroundCheck: no link.
    eng::Node* plain = scene.engine.CreateNode("plain");
    plain->AddComponent<eng::BoxCollider>();
    plain->AddComponent<eng::Rigidbody>()->SetKinematic(true);
    GroundCheck* toPlain = Piece("toPlain", {0, 8}, true);
    EXPECT_TRUE(toPlain->_links.empty());
    eng::Node* n = scene.engine.CreateNode("toWorld");
    n->AddComponent<eng::BoxCollider>();
    n->AddComponent<eng::Rigidbody>();
    n->AddComponent<eng::HingeJoint>();
    EXPECT_TRUE(n->AddComponent<GroundCheck>()->_links.empty());
    EXPECT_EQ(GroundCheck::GdLink::_lastId, -10);
}

TEST_F(GroundCheckTest, SearchCrossesIntactLinksOnly) {
    // a - b - c, with c touching the ground: a and b are grounded through the links until the
    // joint between a and b breaks.
    scene.Box("ground", {0, -0.5f}, {20, 1});
    GroundCheck* a = Piece("a", {0, 1.25f}, true);
    GroundCheck* b = Piece("b", {0, 0.75f}, true, a);
    GroundCheck* c = Piece("c", {0.6f, 0.25f}, false, b);
    scene.Steps(10);
    ASSERT_TRUE(c->_TouchGround);
    EXPECT_FALSE(a->_TouchGround);
    EXPECT_TRUE(a->CheckForGround());
    EXPECT_TRUE(b->CheckForGround());

    scene.engine.Destroy(JointOf(b));
    EXPECT_TRUE(b->_links[0]->IsBroken());
    EXPECT_FALSE(a->CheckForGround());
    EXPECT_TRUE(b->CheckForGround());
    // A torn limb lying on the ground does not ground the body it came from.
    scene.engine.Destroy(JointOf(c));
    scene.Steps(1);
    EXPECT_TRUE(c->_TouchGround);
    EXPECT_FALSE(b->CheckForGround());
}

TEST_F(GroundCheckTest, SearchCrossesIntoWhatThePartRestsOn) {
    // A rider box lands on a vehicle body that touches no ground itself but is joined to a
    // wheel that does.
    scene.Box("ground", {0, -0.5f}, {20, 1});
    GroundCheck* body = Piece("body", {0, 1.0f}, true);
    GroundCheck* wheel = Piece("wheel", {1.2f, 0.25f}, false, body);
    GroundCheck* rider = Piece("rider", {0, 1.6f}, false);
    scene.Steps(30);
    ASSERT_TRUE(wheel->_TouchGround);
    ASSERT_EQ(rider->_collider.get(), body);
    EXPECT_FALSE(rider->_TouchGround);
    EXPECT_TRUE(rider->CheckForGround());
    // Breaking the wheel off leaves the rider on a vehicle that touches nothing.
    scene.engine.Destroy(JointOf(wheel));
    EXPECT_FALSE(rider->CheckForGround());
}

TEST_F(GroundCheckTest, AnyGroundContactEndingClearsTheFlag) {
    // A plank resting on a wide ground block and on a second, kinematic ground block under its
    // right end, which then drops away and comes back.
    scene.Box("wide", {0, -0.5f}, {4, 1});
    eng::Node* lift = scene.Box("lift", {1, -0.5f}, {1, 1});
    lift->AddComponent<eng::Rigidbody>()->SetKinematic(true);
    eng::Node* plank = scene.engine.CreateNode("plank");
    plank->SetPosition({0, 0.1f, 0});
    plank->AddComponent<eng::BoxCollider>()->SetSize({3, 0.2f, 0.5f});
    plank->AddComponent<eng::Rigidbody>()->SetMass(5);
    auto* g = plank->AddComponent<GroundCheck>();
    scene.Steps(10);
    ASSERT_TRUE(g->_TouchGround);

    lift->SetPosition({1, -1.5f, 0});
    scene.Steps(2);
    EXPECT_FALSE(g->_TouchGround) << "the wide block still carries it, but only a new begin counts";
    scene.Steps(20);
    EXPECT_FALSE(g->_TouchGround);
    lift->SetPosition({1, -0.5f, 0});
    scene.Steps(1);
    EXPECT_TRUE(g->_TouchGround);
}

TEST_F(GroundCheckTest, WhileGroundedANewPartnerIsIgnored) {
    scene.Box("ground", {0, -0.5f}, {20, 1});
    GroundCheck* crate = Piece("crate", {0, 0.25f}, false);
    scene.Steps(10);
    ASSERT_TRUE(crate->_TouchGround);
    GroundCheck* falling = Piece("falling", {0, 1.5f}, false);
    scene.Steps(40);
    EXPECT_EQ(falling->_collider.get(), crate);  // it rests on the crate, not on the ground
    EXPECT_FALSE(falling->_TouchGround);
    EXPECT_EQ(crate->_collider.get(), nullptr);  // the crate was grounded when it was hit
}

TEST_F(GroundCheckTest, CyclesEndTheSearch) {
    GroundCheck* a = Piece("a", {0, 5}, true);
    GroundCheck* b = Piece("b", {1, 5}, true, a);
    GroundCheck* c = Piece("c", {2, 5}, true, b);
    // Close the triangle with a joint from a to c, registered as a part's start does, and
    // register b's joint a second time: a twin link with its own id.
    a->node()->AddComponent<eng::HingeJoint>()->SetConnectedBody(c->GetComponent<eng::Rigidbody>());
    a->RegisterLink();
    b->RegisterLink();
    ASSERT_EQ(b->_links.size(), 3u);
    // Each rests on the other.
    a->_collider = c;
    c->_collider = a;
    for (GroundCheck* g : {a, b, c}) {
        EXPECT_FALSE(g->CheckForGround()) << g->name();
        // Three parts and four links, each visited once.
        EXPECT_EQ(g->_CheckedIds.size(), 7u) << g->name();
    }
    c->_TouchGround = true;
    for (GroundCheck* g : {a, b, c}) EXPECT_TRUE(g->CheckForGround()) << g->name();
}

}  // namespace ragdoll_test
