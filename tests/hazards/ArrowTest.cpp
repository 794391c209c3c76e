// Arrows, shot zones and bow turrets: default damage and push, what an arrow passes through,
// spent zones, the turret's reach and stock, and an arrow recycled in flight coming back still.
#include <gtest/gtest.h>

#include "HazardScene.h"
#include "engine/physics/FixedJoint.h"
#include "hazards/Arrow.h"
#include "hazards/ArrowShotZone.h"
#include "hazards/BowTurret.h"

namespace {

using namespace hazard_test;

/// An arrow template kept under the prefab root: kinematic body, trigger collider off.
Arrow* ArrowTemplate(HazardScene& s) {
    eng::Node* n = s.engine.CreateNode("ArrowT", s.engine.PrefabRoot());
    // Layer 10 is the arrows' own; Hit ignores colliders that share the arrow's layer.
    n->SetLayer(10);
    auto* c = n->AddComponent<eng::BoxCollider>();
    c->SetSize({1, 0.1f, 1});
    c->SetTrigger(true);
    // Collider off and body kinematic is the waiting state, the same one a recycled arrow must
    // return to.
    c->SetEnabled(false);
    auto* b = n->AddComponent<eng::Rigidbody>();
    b->SetKinematic(true);
    b->SetMass(0.2f);
    return n->AddComponent<Arrow>();
}

Arrow* LiveArrow(HazardScene& s, Vec3 at) {
    // Each call makes a template of its own and copies it with no parent, so arrows in a test
    // share nothing.
    eng::Node* n = s.engine.Instantiate(ArrowTemplate(s)->node(), nullptr);
    n->SetPosition(at);
    return n->GetComponent<Arrow>();
}

TEST(ArrowTest, DefaultArrowDeals200AndPushes20000) {
    HazardScene s;
    s.Floor(0);
    StickMan* man = s.Doll();
    s.Steps(1);
    Arrow* arrow = LiveArrow(s, {-3, 1, 0});
    // Far from the doll and the floor, so that nothing but the second arrow pushes it sideways.
    eng::Rigidbody* target = s.Body("target", {20, 30, 0}, 100);
    s.Steps(1);
    arrow->Shot();
    arrow->node()->SetPosition({-2, 1, 0});  // one unit along +x since the shot
    StickManPart* spine = man->Part("spine1");
    // Drops hits recorded while the scene settled, so the list below holds just the arrow's.
    s.hits.clear();
    // Hit is called directly, which keeps the result independent of when physics would report the
    // contact.
    arrow->Hit(spine->GetComponent<eng::Collider>());
    EXPECT_EQ(s.HitsOn(spine), std::vector<int>{200});
    EXPECT_FALSE(arrow->_isFlying);
    // The joint is what keeps the arrow stuck in the part it struck.
    EXPECT_EQ(arrow->node()->GetComponents<eng::FixedJoint>().size(), 1u);

    // An arrow without a body of its own pushes without hanging its mass on the target.
    Arrow* second = s.engine.CreateNode("bare arrow")->AddComponent<Arrow>();
    second->node()->SetLayer(10);
    second->node()->SetPosition({15, 30, 0});
    second->Shot();
    second->node()->SetPosition({19, 30, 0});
    // Only the change in x is compared, so falling during the step does not matter.
    Vec3 v0 = target->Velocity();
    second->Hit(target->GetComponent<eng::Collider>());
    s.Steps(1);
    // 20,000 N for one step on 100 kg.
    EXPECT_NEAR(target->Velocity().x - v0.x, 20000.0f / 60 / 100, 1e-3);
}

TEST(ArrowTest, ArrowPassesThroughTriggersAndItsOwnLayer) {
    HazardScene s;
    Arrow* arrow = LiveArrow(s, {0, 5, 0});
    s.Steps(1);
    arrow->Shot();
    eng::Node* pad = s.Box("pad", {3, 5}, {1, 1}, false);
    pad->GetComponent<eng::Collider>()->SetTrigger(true);
    eng::Node* other = s.Box("other arrow", {3, 5}, {1, 1}, false);
    other->SetLayer(10);
    // The two ignored colliders come before the wall, because a hit that counts ends the flight
    // and later ones would then prove nothing.
    arrow->Hit(pad->GetComponent<eng::Collider>());
    arrow->Hit(other->GetComponent<eng::Collider>());
    EXPECT_TRUE(arrow->_isFlying);
    EXPECT_TRUE(arrow->node()->GetComponents<eng::FixedJoint>().empty());
    // Ground stops it and fixes it to the world.
    eng::Node* wall = s.Box("wall", {3, 5}, {1, 1});
    arrow->Hit(wall->GetComponent<eng::Collider>());
    EXPECT_FALSE(arrow->_isFlying);
    EXPECT_EQ(arrow->node()->GetComponents<eng::FixedJoint>().size(), 1u);
}

ArrowShotZone* Zone(HazardScene& s, int count) {
    eng::Node* n = s.engine.CreateNode("zone");
    n->SetPosition({0, 30, 0});  // clear of the doll at the origin
    auto* c = n->AddComponent<eng::BoxCollider>();
    c->SetSize({4, 4, 1});
    c->SetTrigger(true);
    auto* z = n->AddComponent<ArrowShotZone>();
    // The fields are filled in before the first step, so the zone finds them set when it starts.
    z->_ArrowPrefabs = ArrowTemplate(s);
    z->_ArrowCount = count;
    z->_ArrowAngle = 90;
    z->Zone = {2, 1, 0};
    z->_TimeDelayShot = 0.1f;
    // The target is a child of the zone, so it counts among the zone's children beside the arrows.
    eng::Node* t = s.engine.CreateNode("target", n);
    t->SetPosition({0, 10, 0});
    z->_TargetZone = t;
    return z;
}

TEST(ArrowTest, ZoneWithNoArrowsBecomesSpentOnEntry) {
    HazardScene s;
    s.Floor(0);
    StickMan* man = s.Doll();
    ArrowShotZone* zone = Zone(s, 0);
    // Lets the zone start, after which its collider can be inspected.
    s.Steps(1);
    EXPECT_TRUE(zone->Collider->Enabled());
    zone->OnTriggerEnter(man->Part("head")->GetComponent<eng::Collider>());
    EXPECT_FALSE(zone->Collider->Enabled());
    EXPECT_TRUE(zone->_AllArrow.empty());
    // A body that is not the character's never fires a zone.
    zone->ResetArrowZone();
    zone->OnTriggerEnter(s.Body("crate", {0, 3, 0})->GetComponent<eng::Collider>());
    EXPECT_TRUE(zone->Collider->Enabled());
}

TEST(ArrowTest, ZoneResetBeforeItsStartIsArmedOnce) {
    HazardScene s;
    ArrowShotZone* zone = Zone(s, 3);
    zone->ResetArrowZone();  // the map's reset, in the frame the map is built
    s.Steps(2);
    // Both the early reset and the zone's start could fill it; arming twice would leave six
    // arrows.
    EXPECT_EQ(zone->_AllArrow.size(), 3u);
    EXPECT_EQ(zone->node()->ChildCount(), 4u) << "three arrows and the target";
}

TEST(ArrowTest, RecycledFlyingArrowComesBackStill) {
    HazardScene s;
    s.Floor(0);
    StickMan* man = s.Doll();
    ArrowShotZone* zone = Zone(s, 1);
    s.Steps(1);
    ASSERT_EQ(zone->_AllArrow.size(), 1u);
    eng::Node* first = zone->_AllArrow[0]->node();
    EXPECT_EQ(first->LocalPosition().z, -15.0f);
    zone->OnTriggerEnter(man->Part("head")->GetComponent<eng::Collider>());
    // One step after the entry is enough for the first arrow to be in flight.
    s.Steps(1);
    EXPECT_TRUE(zone->_AllArrow[0]->_isFlying);
    // Recycles the arrow in mid-flight, when it has a moving body and a live collider to be
    // undone.
    zone->ResetArrowZone();
    ASSERT_EQ(zone->_AllArrow.size(), 1u);
    Arrow* again = zone->_AllArrow[0];
    EXPECT_EQ(again->node(), first) << "the pool hands the same copy back";
    EXPECT_FALSE(again->_isFlying);
    EXPECT_TRUE(again->_Rigi->IsKinematic());
    EXPECT_FALSE(again->_collider->Enabled());
    Vec3 at = again->node()->Position();
    // Ten steps would show any velocity left from the flight, or gravity acting on a body that is
    // no longer kinematic.
    s.Steps(10);
    EXPECT_EQ(again->node()->Position().y, at.y);
    EXPECT_EQ(again->node()->Position().x, at.x);
}

TEST(ArrowTest, TurretShootsExactlyAtItsRadiusAndNeverWithoutArrows) {
    struct Case {
        Vec3 offset;  ///< turret minus target
        int stock;
        int shots;
    };
    // The offset (3, 4) is exactly 5 long and the radius includes its edge; (3, 4.01) is about
    // 5.008 and just out of reach. The third turret is in reach but has no stock.
    for (Case c : {Case{{3, 4, 0}, 2, 1}, Case{{3, 4.01f, 0}, 2, 0}, Case{{3, 4, 0}, 0, 0}}) {
        // The sums 6, 6.01 and 4 differ, so a failure names its case.
        SCOPED_TRACE(c.offset.y + c.stock);
        HazardScene s;
        StickMan* man = s.Doll();
        man->_TargetFollowCam = s.engine.CreateNode("cam target");
        // The turret aims at this node rather than at the doll's body, so the distance is measured
        // from here.
        man->_TargetFollowCam->SetPosition({0, 40, 0});
        eng::Node* root = s.engine.CreateNode("turret root");
        eng::Node* head = s.engine.CreateNode("turret", root);
        head->SetPosition(Vec3{0, 40, 0} + c.offset);
        eng::Node* pos = s.engine.CreateNode("nock", head);
        auto* turret = head->AddComponent<BowTurret>();
        turret->_ArrowPrefabs = ArrowTemplate(s);
        turret->_ArrowPos = pos;
        turret->_radius = 5;
        turret->_NumArrowCanShot = c.stock;
        s.Steps(1);
        ASSERT_TRUE(turret->_ArrowCurrent) << "a turret always shows a nocked arrow";
        // The nocked arrow is named after the stock left: Arrow1 after one shot from two, Arrow2
        // with none fired, Arrow0 for the empty turret.
        EXPECT_EQ(turret->_ArrowCurrent->name(), "Arrow" + std::to_string(c.stock - c.shots));
        EXPECT_EQ(c.stock - turret->_NumArrowCanShot, c.shots);
        if (c.shots) {
            // Turned to face the target: atan2(4, 3) + 90 degrees.
            float a = std::atan2(4.0f, 3.0f) * 180.0f / 3.1415927f + 90.0f;
            // About 53.13 + 90 = 143.13 degrees.
            EXPECT_NEAR(head->EulerAngles().z, a, 1e-3);
        }
    }
}

}  // namespace
