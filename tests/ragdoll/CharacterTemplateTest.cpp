// The authored characters: every skin's template loads cleanly into a working rag doll, the
// blood effects exist, and every pose of every set is a state that holds the body within its
// hinge limits and leaves the launch arrow touching the body.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "CharacterScene.h"
#include "engine/physics/Physics.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/TweenColor.h"
#include "hazards/ParticleElement.h"
#include "ragdoll/DontGoThroughThings.h"
#include "ragdoll/RandomAudio.h"

namespace character_test {

// Spawns the authored characters into a small physics scene and checks the finished objects rather
// than the data they come from. A CharacterScene loads a skin by name into a StickMan, a few steps
// let its components and bodies settle, and then the parts, hinges, sprites and sounds are read
// from the live nodes. Lists of skins, poses and part names drive the loops, so a new entry is
// covered without a new test. Where loading must be silent, an ErrorCapture has to exist before
// the load, since errors logged earlier are not counted.
TEST(CharacterTemplateTest, EverySkinLoadsIntoAWorkingRagDoll) {
    const std::vector<Skin> skins = Skins();
    ASSERT_GE(skins.size(), 10u) << "the shop sells at least ten skins";
    std::set<std::string> kinds = {"Head", "Spine", "Arm", "Leg"};
    for (const Skin& skin : skins) {
        SCOPED_TRACE(skin.name);
        CharacterScene scene;
        ErrorCapture errors;
        StickMan* man = scene.Spawn(skin.name, "1_Stand_NoVehicleNeck");
        ASSERT_NE(man, nullptr);
        scene.Steps(2);
        EXPECT_EQ(errors.count, 0) << errors.first;

        EXPECT_EQ(man->ID, skin.id);
        ASSERT_EQ(man->_AllStickPart.size(), 14u);
        float mass = 0;
        for (const char* name : kPartNames) {
            SCOPED_TRACE(name);
            StickManPart* part = man->Part(name);
            ASSERT_NE(part, nullptr);
            EXPECT_EQ(part->_stickMan.get(), man);
            EXPECT_TRUE(kinds.count(part->Desc()));
            EXPECT_GT(part->DmgMultiplier, 0.0f);
            eng::Rigidbody* body = part->GetComponent<eng::Rigidbody>();
            ASSERT_NE(body, nullptr);
            EXPECT_TRUE(body->IsKinematic()) << "posed until the launch";
            // Summed before the spine1 exit further down, so the total covers all fourteen parts,
            // the root included.
            mass += body->Mass();
            EXPECT_EQ(part->node()->Layer(), eng::Physics::NameToLayer("Character"));
            ASSERT_NE(part->_thisSprite.get(), nullptr);
            EXPECT_TRUE(part->_thisSprite->sprite) << "the part's picture is found";
            ASSERT_NE(part->_tweenColor.get(), nullptr);
            ASSERT_NE(part->_bone.get(), nullptr);
            EXPECT_FALSE(part->_bone->node()->ActiveSelf()) << "the bone shows once it breaks";
            EXPECT_NE(part->_tweenAlphaBone.get(), nullptr);
            for (auto& tween : part->_ListTweenColor) EXPECT_NE(tween.get(), nullptr);
            EXPECT_NE(part->_SoundBodyHit.get(), nullptr);
            EXPECT_NE(part->_SoundBoneBreak.get(), nullptr);
            // spine1 is the root of the body: it hangs from the character's node and has no joint.
            // The joint, tear-blood and tunnelling-guard checks below therefore do not apply to
            // it.
            if (std::string(name) == "spine1") {
                EXPECT_EQ(part->node()->Parent(), man->node());
                EXPECT_FALSE(part->_IsHaveJoint);
                continue;
            }
            // Jointed to the part it hangs from, breaking at the controller's force.
            eng::HingeJoint* hinge = part->_hingleJoint.get();
            ASSERT_NE(hinge, nullptr);
            ASSERT_NE(hinge->ConnectedBody(), nullptr);
            // The node tree and the joint chain must agree: a part is hinged to the body of its
            // own parent node. A part moved in the tree without changing its hinge fails here.
            EXPECT_EQ(hinge->ConnectedBody()->node(), part->node()->Parent());
            EXPECT_TRUE(hinge->UseLimits());
            EXPECT_LT(hinge->Limits().min, hinge->Limits().max);
            EXPECT_EQ(hinge->BreakForce(), man->_BreakForce);
            EXPECT_EQ(hinge->BreakTorque(), man->_BreakForce);
            EXPECT_NE(part->_tearBlood.get(), nullptr);
            EXPECT_NE(part->_parentTearBlood.get(), nullptr);
            EXPECT_NE(part->GetComponent<DontGoThroughThings>(), nullptr);
        }
        // Over fourteen parts this range means an average of about 4.3 to 5 per part, so one
        // part's mass can change as long as the others make up for it.
        EXPECT_GE(mass, 60.0f);
        EXPECT_LE(mass, 70.0f);

        EXPECT_NE(man->_Animator.get(), nullptr);
        EXPECT_NE(man->_ArrowStart.get(), nullptr);
        EXPECT_NE(man->_ArrowEnd.get(), nullptr);
        EXPECT_NE(man->_TargetFollowCam.get(), nullptr);
        EXPECT_NE(man->_TearBloodPrefabs.get(), nullptr);
        ASSERT_NE(man->_AudioScream.get(), nullptr);
        EXPECT_TRUE(man->_AudioScream->Clip());
        EXPECT_NE(man->_SoundOuch.get(), nullptr);
        EXPECT_FALSE(man->_SoundBodyHit.empty());
        EXPECT_FALSE(man->_SoundBoneBreak.empty());
        EXPECT_FALSE(man->_SoundOuchHit.empty());
        // The checks above accept a list filled with missing clips, so each entry is tested as
        // well.
        for (auto* list : {&man->_SoundBodyHit, &man->_SoundBoneBreak, &man->_SoundOuchHit})
            for (auto& clip : *list) EXPECT_TRUE(clip);
        ASSERT_EQ(man->_Holder.size(), 2u);
        ASSERT_EQ(man->_HolderFoot.size(), 2u);
        for (auto* grips : {&man->_Holder, &man->_HolderFoot})
            for (auto& grip : *grips) {
                ASSERT_NE(grip.get(), nullptr);
                EXPECT_NE(grip->Parent()->GetComponent<StickManPart>(), nullptr)
                    << "a grip point is a child of the part that grips";
            }
        EXPECT_LT(man->MinDmg, man->BreakDmg);
        EXPECT_LT(man->_BreakForce, 30000.0f);
    }
}

TEST(CharacterTemplateTest, AHitFlashesThePartWithItsDetailsAndABreakShowsTheBone) {
    CharacterScene scene;
    // Posed and held still (a hit before the launch shows without scoring): nothing else
    // touches the head while the flash runs. The Ninja wears a headband.
    StickMan* man = scene.Spawn("Ninja", "1_Stand_NoVehicleNeck");
    ASSERT_NE(man, nullptr);
    scene.Steps(2);
    StickManPart* head = man->Part("head");
    ASSERT_FALSE(head->_ListTweenColor.empty());
    // A bone breaks on damage above BreakDmg, not at it, so one point more is enough. No step runs
    // before the checks that follow, which see the flash and the bone at their very first moment.
    head->_TakeDamage(man->BreakDmg + 1, {}, 1);
    // Compares green and blue alone, each to within 0.01. Red is ignored, so a sprite that differs
    // from the flash colour just in red still counts as flashed.
    auto flashed = [&](eng::Graphic* g) {
        return std::fabs(g->color.g - man->_ColorTakeDmg.g) < 0.01f &&
               std::fabs(g->color.b - man->_ColorTakeDmg.b) < 0.01f;
    };
    EXPECT_TRUE(flashed(head->_thisSprite.get()));
    for (auto& tween : head->_ListTweenColor)
        EXPECT_TRUE(flashed(tween->node()->GetComponent<eng::SpriteRenderer>()))
            << tween->node()->Name() << " flashes with its part";
    EXPECT_FALSE(flashed(man->Part("spine3")->_thisSprite.get())) << "the neighbour does not";
    EXPECT_TRUE(head->_bone->node()->ActiveSelf()) << "the broken bone shows";
    EXPECT_FLOAT_EQ(head->_bone->color.a, 1.0f) << "and fades from fully seen";
    // Turns the tween time from seconds into steps at 60 a second and adds 6 steps, a tenth of a
    // second, as slack. A tween of 0.5 s would give 30 + 6 = 36 steps.
    scene.Steps(int(man->HitTweenTime * 60) + 6);
    EXPECT_FALSE(flashed(head->_thisSprite.get())) << "the flash fades back";
    // A sprite halfway through its fade would already pass the check above; this one requires
    // green to be fully back at 1.
    EXPECT_NEAR(head->_thisSprite->color.g, 1.0f, 0.01f);
}

TEST(CharacterTemplateTest, SkinsDifferInTheirPictures) {
    std::set<std::string> heads;
    std::vector<Skin> skins = Skins();
    for (const Skin& skin : skins) {
        CharacterScene scene;
        StickMan* man = scene.Spawn(skin.name, "");
        ASSERT_NE(man, nullptr);
        auto* sprite = man->Part("head")->GetComponent<eng::SpriteRenderer>();
        ASSERT_TRUE(sprite && sprite->sprite);
        // The set drops repeated paths, so two skins sharing one head picture leave it one short
        // of the number of skins.
        heads.insert(sprite->sprite->Path());
    }
    EXPECT_EQ(heads.size(), skins.size()) << "each skin has a head of its own";
}

TEST(CharacterTemplateTest, BloodEffectsAreRegisteredAndPlay) {
    CharacterScene scene;
    ParticleElement* blood = ParticlesManager::Get("blood");
    ASSERT_NE(blood, nullptr) << "the manager finds the effect by its lower-case name";
    ASSERT_NE(blood->_particle.get(), nullptr);
    // A hit of 30 points on a part of multiplier 1 emits at strength 30 x 2 / 10000.
    blood->Emit({0, 1, 0}, 0, 30 * 2 / 10000.0f);
    EXPECT_GE(blood->_particle->ParticleCount(), 2) << "an ordinary hit shows a few drops";
    blood->Emit({0, 1, 0}, 0, 0.5f);
    // Nothing clears the effect or steps the scene between the two emissions, so this count may
    // still include the drops of the weak hit.
    EXPECT_GE(blood->_particle->ParticleCount(), 100) << "a torn limb splashes";

    // Capturing starts here, so the count below covers the loading of the tear template and not
    // the setup of the scene.
    ErrorCapture errors;
    eng::Node* tear = eng::resources::LoadTemplate("Effects/TearBlood");
    ASSERT_NE(tear, nullptr);
    EXPECT_EQ(errors.count, 0) << errors.first;
    auto* jet = tear->GetComponent<eng::ParticleSystem>();
    ASSERT_NE(jet, nullptr);
    EXPECT_FALSE(jet->playOnAwake) << "a jet plays only when its limb comes off";
    eng::Node* copy = scene.engine.Instantiate(tear, nullptr);
    // The particle system must be looked up again on the copy: jet belongs to the template, which
    // is never played.
    auto* live = copy->GetComponent<eng::ParticleSystem>();
    live->Play();
    scene.Steps(6);
    EXPECT_GT(live->ParticleCount(), 0);
}

// [SECTION] poses

struct PoseCase {
    std::string set, pose;
};

// Flattens the sets into one list of set and pose pairs. A pose listed in two sets gives two
// cases, which matters because the ground check below depends on the set's name.
std::vector<PoseCase> AllPoses() {
    std::vector<PoseCase> out;
    for (const PoseSet& s : PoseSets())
        for (const std::string& p : s.poses) out.push_back({s.name, p});
    return out;
}

TEST(CharacterPoseTest, EveryPoseHoldsTheBodyAndLeavesTheArrowOnIt) {
    std::vector<PoseCase> poses = AllPoses();
    // Guards against a short or empty list, with which the loop below would pass without checking
    // much.
    ASSERT_GE(poses.size(), 19u);
    CharacterScene scene;
    ErrorCapture errors;
    // One character goes through all the poses, so each is entered from the one before it and must
    // not rely on a fresh spawn.
    StickMan* man = scene.Spawn("Stickman", "");
    ASSERT_NE(man, nullptr);
    scene.Steps(1);
    std::vector<eng::Collider*> touching;
    for (const PoseCase& c : poses) {
        SCOPED_TRACE(c.set + " / " + c.pose);
        // An unknown pose ends the test here, before SetPose is called with it; otherwise the
        // checks below could be measuring the previous pose.
        ASSERT_TRUE(man->_Animator->HasState(c.pose));
        man->SetPose(c.pose);
        scene.Steps(1);  // the kinematic bodies follow their nodes at the step

        // The launch shares its impulse among the colliders within 0.1 of the arrow's tip: the
        // torso's, never a limb's (a limb would be flung off at the launch).
        eng::Physics::OverlapSphere(man->_ArrowEnd->Position(), 0.1f, touching);
        int parts = 0;
        for (eng::Collider* col : touching) {
            StickManPart* part = col->node()->GetComponent<StickManPart>();
            // The sphere may also reach colliders that are not body parts; these neither count nor
            // fail.
            if (!part) continue;
            ++parts;
            EXPECT_EQ(part->Desc(), "Spine") << part->name() << " is under the launch arrow";
        }
        EXPECT_GE(parts, 1) << "the arrow's tip touches no part: this pose launches nothing";

        // Each hinge measures the pose's angle from the rest pose and sits inside its limits,
        // or the launch would snap the limb.
        for (const char* name : kPartNames) {
            eng::HingeJoint* hinge = man->Part(name)->_hingleJoint.get();
            if (!hinge) continue;
            // The node's angle can come as 0 to 360 while the hinge's is signed, so angles above
            // 180 are brought down by a full turn: 350 becomes -10, and 180 stays as it is.
            float want = man->Part(name)->node()->LocalEulerAngles().z;
            if (want > 180) want -= 360;
            EXPECT_NEAR(hinge->Angle(), want, 0.5f) << name;
            EXPECT_GE(hinge->Angle(), hinge->Limits().min - 0.5f) << name;
            EXPECT_LE(hinge->Angle(), hinge->Limits().max + 0.5f) << name;
        }

        // Standing poses stand on the ground: nothing below y = 0, something on it.
        if (c.set == "None") {
            // Starts far above any collider so that the first bounds replace it. The result is the
            // lowest point of the whole body over all colliders of all parts: 0.02 passes as
            // standing, 0.05 fails as floating.
            float lowest = 1e9f;
            for (const char* name : kPartNames)
                for (eng::Collider* col : man->Part(name)->node()->GetComponents<eng::Collider>())
                    lowest = std::min(lowest, col->WorldBounds().Min().y);
            EXPECT_GE(lowest, -0.01f);
            EXPECT_LE(lowest, 0.03f);
        }
    }
    EXPECT_EQ(errors.count, 0) << errors.first;
}

}  // namespace character_test
