// Body parts: contact speed to damage, the hit and bone-break thresholds with their sound,
// flash, blood and event, torn parts, spring routines and tearing.
#include <gtest/gtest.h>

#include "ragdoll/DontGoThroughThings.h"
#include "ragdoll/RandomAudio.h"
#include "ragdoll/TestDoll.h"

namespace ragdoll_test {

class StickManPartTest : public ::testing::Test {
  protected:
    /// One-shots asked of the part's hit and bone-break player so far.
    static int Sounds(StickManPart* p) {
        return p->GetComponent<eng::AudioSource>()->LastOneShot().count;
    }
    static float LastVolume(StickManPart* p) {
        return p->GetComponent<eng::AudioSource>()->LastOneShot().volumeScale;
    }
    static eng::Node* Bone(StickManPart* p) { return p->node()->Find("bone"); }

    RagdollScene scene;
};

TEST_F(StickManPartTest, DamageThresholds) {
    // BreakDmg 100, MinDmg 10. Sound: dmg x 0.6 / BreakDmg must be above 0.1; a bone breaks
    // only above BreakDmg; MinDmg itself still flashes; blood only when the multiplied damage
    // is above MinDmg; the event carries the multiplied damage, halves rounded to even.
    struct Case {
        int dmg;
        float multiplier;
        int sounds;  ///< hit and bone-break one-shots asked for
        bool bone;
        int hit;  ///< damage the event carries, -1 for no event (and no flash)
        bool blood;
    };
    const Case cases[] = {
        {9, 1, 0, false, -1, false},     {10, 1, 0, false, 10, false},
        {11, 1, 0, false, 11, true},     {17, 1, 1, false, 17, true},
        {100, 1, 1, false, 100, true},   {101, 1, 2, true, 101, true},
        {10, 1.5f, 0, false, 15, true},  {10, 0.25f, 0, false, 2, false},
        {10, 0.75f, 0, false, 8, false},
    };
    Doll d = scene.Spawn({0, 0});
    scene.Steps(1);
    StickManPart* part = d.Part("spine2");
    int got = -1;
    part->_Hit.Subscribe([&](StickManPart* p, int r) {
        EXPECT_EQ(p, part);
        got = r;
    });
    const Vec3 at{3, 4, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dmg " << c.dmg << " x " << c.multiplier);
        part->DmgMultiplier = c.multiplier;
        Bone(part)->SetActive(false);
        part->_thisSprite->color = eng::Color::White();
        scene.blood->node()->SetPosition({0, 0, 0});
        got = -1;
        int before = Sounds(part);

        part->_TakeDamage(c.dmg, std::span<const Vec3>(&at, 1), 1);

        EXPECT_EQ(Sounds(part) - before, c.sounds);
        EXPECT_EQ(Bone(part)->ActiveSelf(), c.bone);
        EXPECT_EQ(got, c.hit);
        bool flashed = part->_thisSprite->color == d.man->_ColorTakeDmg;
        EXPECT_EQ(flashed, c.hit >= 0);
        EXPECT_EQ(part->_tweenColor->Enabled(), c.hit >= 0);
        part->_tweenColor->SetEnabled(false);
        EXPECT_EQ(scene.blood->node()->Position() == at, c.blood);
    }
}

TEST_F(StickManPartTest, SoundsAndBoneOverlayFollowTheController) {
    Doll d = scene.Spawn({0, 0});
    scene.Steps(1);
    StickManPart* part = d.Part("legLU");
    part->_TakeDamage(150, {}, 1);
    // The hit at 150 x 0.6 / 100, then the bone break at 150 x 0.4 / 100.
    EXPECT_EQ(Sounds(part), 2);
    EXPECT_FLOAT_EQ(LastVolume(part), 0.6f);
    eng::TweenAlpha* fade = part->_tweenAlphaBone.get();
    ASSERT_NE(fade, nullptr);
    EXPECT_TRUE(fade->Enabled());
    EXPECT_FLOAT_EQ(fade->duration, d.man->BreakTweenTime);
    // A hit with no position flashes and reports, but bleeds nowhere.
    int got = 0;
    part->_Hit.Subscribe([&](StickManPart*, int r) { got = r; });
    scene.blood->node()->SetPosition({9, 9, 0});
    part->_TakeDamage(50, {}, 1);
    EXPECT_EQ(got, 50);
    EXPECT_EQ(scene.blood->node()->Position(), Vec3(9, 9, 0));
    // During the showcase the part shows the hit but stays silent.
    scene.run->_IsAnimMainMenuIsPlay = true;
    int before = Sounds(part);
    part->_TakeDamage(150, {}, 1);
    EXPECT_EQ(Sounds(part), before);
}

TEST_F(StickManPartTest, ATornPartTakesNothingMore) {
    Doll d = scene.Spawn({0, 0});
    scene.Steps(1);
    StickManPart* part = d.Part("armRL");
    d.man->TearedParts.push_back("armRL");
    bool raised = false;
    part->_Hit.Subscribe([&](StickManPart*, int) { raised = true; });
    part->_TakeDamage(500, {}, 1);
    EXPECT_FALSE(raised);
    EXPECT_EQ(Sounds(part), 0);
    EXPECT_FALSE(Bone(part)->ActiveSelf());
    EXPECT_FALSE(part->_tweenColor->Enabled());
}

TEST_F(StickManPartTest, ContactSpeedGivesDamageTruncated) {
    // Loose parts in zero gravity: the moving foot's speed before the step is exact.
    scene.world.SetGravity({0, 0, 0});
    DollOptions o;
    o.joints = false;
    o.kinematic = false;
    o.guards = false;
    o.minDmg = 0;  // every hit reports, so the event shows the raw damage
    struct Case {
        float speed;
        int dmg;
    };
    for (Case c : {Case{6.9f, 10}, Case{6.6f, 9}, Case{2.0f, 3}, Case{10.0f, 15}}) {
        SCOPED_TRACE(c.speed);
        Doll d = scene.Spawn({0, 20}, o);
        scene.Steps(1);
        StickManPart* foot = d.Part("footR");
        Vec3 p = foot->node()->Position();
        eng::Node* floor = scene.Box("floor", {p.x + 0.06f, p.y - 0.075f - 0.03f - 0.5f}, {2, 1});
        int got = -1;
        foot->_Hit.Subscribe([&](StickManPart*, int r) {
            if (got < 0) got = r;
        });
        foot->GetComponent<eng::Rigidbody>()->SetVelocity({0, -c.speed, 0});
        scene.Steps(3);
        EXPECT_EQ(got, c.dmg);
        scene.engine.Destroy(d.root);
        scene.engine.Destroy(floor);
        scene.Steps(1);
    }
}

TEST_F(StickManPartTest, SpringRoutineCyclesUntilCleared) {
    Doll d = scene.Spawn({0, 0});
    scene.Steps(1);
    StickManPart* arm = d.Part("armLU");
    eng::HingeJoint* hinge = arm->_hingleJoint.get();
    const eng::JointSpring authored = arm->_Joint;
    const eng::JointSpring a{35, 2, 90}, b{35, 2, -30};

    arm->StartSpring({a, b}, {0.5f, 0.5f});
    EXPECT_TRUE(hinge->UseSpring());
    EXPECT_EQ(hinge->Spring(), a);
    scene.Steps(29);
    EXPECT_EQ(hinge->Spring(), a);
    scene.Steps(2);
    EXPECT_EQ(hinge->Spring(), b);
    scene.Steps(30);
    EXPECT_EQ(hinge->Spring(), a) << "back to the first step";

    arm->ClearSpring();
    EXPECT_EQ(hinge->Spring(), authored);
    scene.Steps(90);
    EXPECT_EQ(hinge->Spring(), authored) << "the routine stopped";

    // Holding the present angle also stops a cycle.
    arm->StartSpring({a, b}, {0.5f, 0.5f});
    arm->StartSpring(2000, 10);
    EXPECT_EQ(hinge->Spring(), (eng::JointSpring{2000, 10, hinge->Angle()}));
    scene.Steps(60);
    EXPECT_EQ(hinge->Spring().spring, 2000.0f);

    // Arrays of different lengths do nothing; a part without a hinge ignores springs.
    arm->ClearSpring();
    arm->StartSpring({a, b}, {0.5f});
    EXPECT_EQ(hinge->Spring(), authored);
    d.Part("spine1")->StartSpring(a);
    EXPECT_EQ(d.Part("spine1")->GetComponent<eng::HingeJoint>(), nullptr);
}

TEST_F(StickManPartTest, AHingeGoneIsATearOnlyAfterTheLaunch) {
    Doll d = scene.Spawn({0, 5});
    scene.Steps(1);
    StickManPart* arm = d.Part("armLL");
    int tears = 0;
    arm->Tear.Subscribe([&](StickManPart* p) {
        EXPECT_EQ(p, arm);
        ++tears;
    });
    // The jets sit on both sides of the joint.
    EXPECT_EQ(arm->_tearBlood->node()->Parent(), arm->node());
    EXPECT_EQ(arm->_parentTearBlood->node()->Parent(), d.Part("armLU")->node());
    EXPECT_EQ(arm->_parentTearBlood->node()->Name(), "armLL tear blood");
    EXPECT_FALSE(arm->_tearBlood->IsPlaying());

    scene.engine.Destroy(arm->_hingleJoint.get());
    scene.Steps(3);
    EXPECT_FALSE(arm->_IsTeared) << "posed: not yet launched";

    d.man->_AddArowForce(0.5f);
    scene.Steps(1);
    EXPECT_TRUE(arm->_IsTeared);
    EXPECT_EQ(tears, 1);
    EXPECT_EQ(arm->node()->Parent(), d.root);
    EXPECT_FALSE(arm->GetComponent<DontGoThroughThings>()->Enabled());
    EXPECT_TRUE(arm->_tearBlood->IsPlaying());
    EXPECT_TRUE(arm->_parentTearBlood->IsPlaying());
    EXPECT_EQ(d.man->TearedParts, std::vector<std::string>{"armLL"});
    scene.Steps(5);
    EXPECT_EQ(tears, 1);
}

}  // namespace ragdoll_test
