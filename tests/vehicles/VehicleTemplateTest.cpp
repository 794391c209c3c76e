// The authored vehicles: every vehicle of the catalogue has a template that loads cleanly into
// a parked, jointed assembly, and every pose of its pose set seats a rider whose hand grips
// (and foot grips, where the vehicle holds the feet) find a vehicle collider.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Physics.h"
#include "ragdoll/CharacterScene.h"
#include "ragdoll/RandomAudio.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehiclePart.h"

namespace vehicle_test {

using character_test::CharacterScene;
using character_test::ErrorCapture;
using eng::Json;

namespace {

struct Entry {
    int id;
    std::string name;
};

// Keeps the catalogue order and skips entries whose ID is zero or below. If the shop data doesn't
// load the list is empty, which the count of 18 in the first test turns into a failure.
std::vector<Entry> Catalogue() {
    std::vector<Entry> out;
    if (auto shop = eng::resources::LoadJson("Data/VehicleShop"))
        for (const Json& e : *shop)
            if (e["ID"].get<int>() > 0)
                out.push_back({e["ID"].get<int>(), e["NameVehicle"].get<std::string>()});
    return out;
}

// Returns null when the template is missing, so callers assert on the result before using it. The
// copy hasn't been stepped yet: callers run at least one step before they read what the vehicle
// sets up for itself.
Vehicle* SpawnVehicle(CharacterScene& scene, const std::string& name) {
    eng::Node* original = eng::resources::LoadTemplate("Vehicles/" + name);
    if (!original) return nullptr;
    return scene.engine.Instantiate(original, nullptr)->GetComponent<Vehicle>();
}

}  // namespace

TEST(VehicleTemplateTest, EveryCatalogueVehicleLoadsIntoAParkedAssembly) {
    std::vector<Entry> entries = Catalogue();
    ASSERT_EQ(entries.size(), 18u);
    std::set<std::string> names;
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.name);
        // Collected as file names, so that the directory scan at the end can spot a template that
        // has no catalogue entry.
        names.insert(e.name + ".json");
        CharacterScene scene;
        // Must exist before the spawn, because the template is loaded and its references are
        // resolved in there.
        ErrorCapture errors;  // an unknown field or a broken reference is an error line
        Vehicle* v = SpawnVehicle(scene, e.name);
        ASSERT_NE(v, nullptr) << "no template Vehicles/" << e.name;
        scene.Steps(1);
        EXPECT_EQ(errors.count, 0) << errors.first;
        EXPECT_EQ(v->ID, e.id);
        EXPECT_TRUE(v->_pushBody && v->_MoveBody && v->_engineAudio);
        EXPECT_GT(v->_PushBodyForce.x, 0);
        EXPECT_GT(v->_MoveForce.x, 0);
        EXPECT_GT(v->_engineAudio->_MaxPitch, v->_engineAudio->_Pitch);

        int parts = 0, driven = 0, joints = 0, loose = 0;
        // Walks the bodies rather than the parts, so a body that lacks its VehiclePart is caught
        // instead of being passed over.
        for (eng::Rigidbody* body : v->node()->GetComponentsInChildren<eng::Rigidbody>()) {
            SCOPED_TRACE(body->node()->Name());
            auto* part = body->GetComponent<VehiclePart>();
            ASSERT_NE(part, nullptr) << "every body of the assembly is a vehicle part";
            EXPECT_EQ(part->_vehicle.get(), v);
            EXPECT_TRUE(body->IsKinematic()) << "parked until the launch";
            EXPECT_EQ(body->node()->Layer(), eng::Physics::NameToLayer("Vehicle"));
            ASSERT_TRUE(part->_AudioCrash);
            EXPECT_FALSE(part->_AudioCrash->_AudioClip.empty());
            for (const auto& clip : part->_AudioCrash->_AudioClip) EXPECT_TRUE(clip);
            ++parts;
            // A wheel is itself a VehiclePart, so it has been counted above and is only looked at
            // more closely here.
            if (auto* w = dynamic_cast<VehicalWheel*>(part)) {
                EXPECT_TRUE(w->_sphereCollider && w->_hingeJoint);
                if (w->_Torque > 0) ++driven;
            }
            if (body == v->_pushBody.get()) {
                EXPECT_TRUE(body->node()->GetComponents<eng::Joint>().empty())
                    << "the chassis is held by nothing, so it never breaks off";
            }
            for (eng::Joint* j : body->node()->GetComponents<eng::Joint>()) {
                ++joints;
                // An infinite break force means the joint never gives way, so it counts as a joint
                // but not as a loose piece, and its body may have any mass.
                if (j->BreakForce() == eng::Physics::kInfinity) continue;
                // A piece pays 25 points per kilogram when it breaks off: only light ones may.
                ++loose;
                // At the limit, 25 kg x 25 points makes 625 for an ordinary break.
                EXPECT_LE(body->Mass(), 25.0f) << "a heavy piece that can break off";
            }
        }
        // The vehicle's own list must match the bodies found in the tree; a part missing from it
        // or listed twice shows up here.
        EXPECT_EQ(int(v->_AllPart.size()), parts);
        EXPECT_GE(joints, 1);
        EXPECT_GE(loose, 1) << "something can break off";
        // Compares two yes/no answers, so it fails both for driven wheels without torque and for
        // torque without a driven wheel.
        EXPECT_EQ(driven > 0, v->_MaxTorque > 0)
            << "wheels are driven exactly when there is torque";
        if (driven == 0) {
            EXPECT_TRUE(v->_isUseMoveForce) << "without driven wheels it is pushed";
        }
    }
    // No template without a catalogue entry.
    for (const auto& f :
         std::filesystem::directory_iterator(WRECKDOLL_SOURCE_DIR "/assets/Vehicles"))
        EXPECT_TRUE(names.count(f.path().filename().string())) << f.path();
}

TEST(VehicleTemplateTest, EveryPoseOfASetHoldsOnWithBothHands) {
    for (const Entry& e : Catalogue()) {
        character_test::PoseSet set = character_test::PosesOf(e.name);
        ASSERT_FALSE(set.poses.empty()) << e.name;
        // Each pose gets a new scene and a new vehicle, so no rider or moved body is left over
        // from the pose before.
        for (const std::string& pose : set.poses) {
            SCOPED_TRACE(e.name + " " + pose);
            CharacterScene scene;
            Vehicle* v = SpawnVehicle(scene, e.name);
            ASSERT_NE(v, nullptr);
            StickMan* man = scene.Spawn("Stickman", pose);
            ASSERT_NE(man, nullptr);
            // The rider takes the foot setting from the vehicle before the first step, as the foot
            // grips are checked below only for vehicles that hold the feet.
            man->_IsUseHolderFoot = v->_IsUseHolderFoot;
            scene.Steps(2);  // the pose moves the parked bodies at the next step
            auto holds = [&](const std::vector<eng::Ref<eng::Node>>& grips) {
                for (const auto& grip : grips) {
                    std::vector<eng::Collider*> found;
                    // A grip counts as holding when a vehicle collider lies within 0.15 of it, so
                    // it needn't touch the surface exactly.
                    eng::Physics::OverlapSphere(grip->Position(), 0.15f, found);
                    bool any = false;
                    // The sphere may also find the rider's own colliders, so a single vehicle
                    // collider among the results is enough.
                    for (eng::Collider* c : found) {
                        eng::Node* n = c->node();
                        any = any || n->GetComponent<VehiclePart>() ||
                              (n->Parent() && n->Parent()->GetComponent<VehiclePart>());
                    }
                    // Names the grip's parent, which tells the reader of a failure which limb is
                    // out of place.
                    EXPECT_TRUE(any) << grip->Parent()->Name() << " grips nothing";
                }
            };
            holds(man->_Holder);
            if (v->_IsUseHolderFoot) holds(man->_HolderFoot);
            // And the launch makes the hand joints, stronger on vehicle 18.
            man->_AddArowForce(0);
            // The joints are looked at only after the launch call, since that is what creates
            // them: two, and both with the same strength.
            ASSERT_EQ(man->_HolderJoint.size(), 2u);
            for (const auto& j : man->_HolderJoint)
                EXPECT_FLOAT_EQ(j->BreakForce(), e.id == 18 ? 4500.0f : 3000.0f);
        }
    }
}

}  // namespace vehicle_test
