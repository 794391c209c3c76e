// The map between runs and its spawners: the map's own props come back as one fresh copy per
// template at the authored placement, prop places are listed once, spawners start only at the
// launch, drop in the track's plane and are stopped and cleared by every reset.
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "hazards/Arrow.h"
#include "hazards/ArrowShotZone.h"
#include "hazards/Spawner.h"
#include "ragdoll/StickManPart.h"
#include "run/RunScene.h"

namespace run_test {

namespace {

Json Body(const std::string& name, float mass) {
    return {{"name", name},
            {"components", Json::array({Json{{"type", "BoxCollider"}, {"size", {0.5f, 0.5f, 1}}},
                                        Json{{"type", "Rigidbody"}, {"mass", mass}}})}};
}

}  // namespace

class MapTest : public RunScene {
  protected:
    MapTest() {
        rock = eng::resources::BuildTemplate(Body("Rock", 30), "tests/Rock");
        barrel = eng::resources::BuildTemplate(Body("Barrel", 10), "tests/Barrel");
    }

    /// A spawner node built as a map's data would hold it.
    Spawner* AddSpawner(eng::Node* parent, Vec3 at, int amount, float minDelay, float maxDelay) {
        eng::Node* n = engine.CreateNode("Spawner", parent);
        n->SetLocalPosition(at);
        auto* s = n->AddComponent<Spawner>();
        s->_zone = {4, 2};
        s->_amount = amount;
        s->_minDelay = minDelay;
        s->_maxDelay = maxDelay;
        s->_minStartSpeed = 2;
        s->_maxStartSpeed = 6;
        s->_PrefabsSpawner = {rock->GetComponent<eng::Rigidbody>(),
                              barrel->GetComponent<eng::Rigidbody>()};
        return s;
    }
    /// The spawner of the live map copy (the template's own is never run).
    Spawner* LiveSpawner() const {
        eng::Node* n = run->MapCurrent->node()->Find("Spawner");
        return n ? n->GetComponent<Spawner>() : nullptr;
    }
    void Launch() {
        run->ClickForce();
        Frames(3);
        run->UnClick();
    }

    eng::Node* rock = nullptr;
    eng::Node* barrel = nullptr;
};

TEST_F(MapTest, TwoReplaysLeaveOneCopyPerTemplateAtItsPlacementAndClearTheDroppedBodies) {
    // A second template with its own placement, beside the fixture's crate.
    eng::Node* second = engine.CreateNode("spot2", map->node());
    second->SetLocalPosition({14, 2, 0});
    second->SetLocalEulerAngles({0, 0, -30});
    map->_PropPrefabs.push_back(crate->GetComponent<Prop>());
    map->_ListTranForm.push_back(second);
    AddSpawner(map->node(), {8, 12, 0}, 4, 0, 0);

    OpenMap();
    Map* copy = run->MapCurrent.get();
    Spawner* spawner = LiveSpawner();
    ASSERT_TRUE(spawner);
    Frames(60);
    EXPECT_TRUE(spawner->_ListSpawn.empty()) << "nothing drops before the launch";
    EXPECT_EQ(spawner->node()->ChildCount(), 0u);

    for (int replay = 0; replay < 2; ++replay) {
        SCOPED_TRACE(replay);
        Launch();
        Frames(10);
        EXPECT_EQ(spawner->_ListSpawn.size(), 4u) << "the launch started the spawner";
        // The crash scatters the props and destroys one of them.
        copy->_AllProp[0]->node()->SetLocalPosition({30, 5, 0});
        engine.Destroy(copy->_AllProp[1]->node());
        run->AddScore(300, ScoreEnum::Regular);
        FinishRun();
        run->ReplayGame();  // the interstitial closes at once: the reset has run

        ASSERT_EQ(copy->_AllProp.size(), 2u);
        int props = 0;
        for (size_t i = 0; i < copy->node()->ChildCount(); ++i)
            props += copy->node()->Child(i)->GetComponent<Prop>() != nullptr;
        EXPECT_EQ(props, 2) << "exactly one copy per template stands in the map";
        for (size_t i = 0; i < 2; ++i) {
            ASSERT_TRUE(copy->_AllProp[i]);
            eng::Node* p = copy->_AllProp[i]->node();
            eng::Node* at = copy->_ListTranForm[i].get();
            EXPECT_EQ(p->Parent(), copy->node());
            EXPECT_EQ(p->LocalPosition(), at->LocalPosition());
            EXPECT_NEAR(p->LocalEulerAngles().z, at->LocalEulerAngles().z, 1e-3f);
        }
        EXPECT_TRUE(spawner->_ListSpawn.empty()) << "the reset clears the dropped bodies";
        Frames(30);
        EXPECT_EQ(spawner->node()->ChildCount(), 0u);
        EXPECT_TRUE(spawner->_ListSpawn.empty()) << "and the spawner waits for the next launch";
    }
}

TEST_F(MapTest, PropPlacesReadTwiceAreListedOnce) {
    eng::Node* deep = engine.CreateNode("deepPlace", map->node()->Find("spot"));
    deep->AddComponent<PropHolder>();
    OpenMap();
    ASSERT_EQ(run->_PropHolder.size(), 1u) << "only direct children are prop places";
    EXPECT_EQ(run->MapCurrent->PropPlace().size(), 1u);
    EXPECT_EQ(run->MapCurrent->PropPlace().size(), 1u);

    // One place, one prop, however often the places were read.
    PropHolder* place = run->_PropHolder[0].get();
    place->GetProp(crate->GetComponent<Prop>());
    run->ResetGame(false);
    int onPlace = 0;
    for (size_t i = 0; i < run->MapCurrent->node()->ChildCount(); ++i) {
        eng::Node* c = run->MapCurrent->node()->Child(i);
        onPlace += c->GetComponent<Prop>() && std::abs(c->Position().x - 10) < 1e-3f;
    }
    EXPECT_EQ(onPlace, 1);
}

TEST_F(MapTest, SpawnerDropsInThePlaneAtOnceOnePerFrameAndOnlyOnDirectChildren) {
    // At z 5 and with no pause between bodies; a second spawner one level down.
    AddSpawner(map->node(), {8, 12, 5}, 5, 0, 0);
    eng::Node* holder = engine.CreateNode("holder", map->node());
    AddSpawner(holder, {20, 12, 0}, 5, 0, 0);
    OpenMap();
    Spawner* spawner = LiveSpawner();
    ASSERT_TRUE(spawner);
    Spawner* deep = run->MapCurrent->node()->Find("holder/Spawner")->GetComponent<Spawner>();

    run->MapCurrent->Spawner();
    ASSERT_EQ(spawner->_ListSpawn.size(), 1u) << "the first body comes at once";
    float turn = spawner->_ListSpawn[0]->LocalEulerAngles().z;
    EXPECT_NEAR(turn, std::round(turn), 1e-2f) << "turned by a whole number of degrees";
    for (int frame = 2; frame <= 5; ++frame) {
        Frames(1);
        EXPECT_EQ(spawner->_ListSpawn.size(), size_t(frame)) << "one body per frame";
    }
    Frames(5);
    EXPECT_EQ(spawner->_ListSpawn.size(), 5u) << "and no more than its amount";
    EXPECT_TRUE(deep->_ListSpawn.empty()) << "a spawner below a child is never started";

    eng::Vec3 centre = spawner->node()->Position();
    for (auto& body : spawner->_ListSpawn) {
        ASSERT_TRUE(body);
        EXPECT_EQ(body->Parent(), spawner->node());
        eng::Vec3 p = body->Position();
        EXPECT_EQ(p.z, 0) << "dropped in the plane of the track";
        EXPECT_LE(std::abs(p.x - centre.x), 2 + 0.5f);
    }
    // Each body got its downward start speed at once, whatever its mass.
    Spawner* fresh = AddSpawner(run->MapCurrent->node(), {0, 40, 0}, 1, 1, 1);
    fresh->_minStartSpeed = fresh->_maxStartSpeed = 7;
    fresh->Spawn();
    auto* body = fresh->_ListSpawn[0]->GetComponent<eng::Rigidbody>();
    EXPECT_NEAR(body->Velocity().y, -7, 1e-3f);
}

TEST_F(MapTest, ResetWhileDroppingStopsTheSpawnerAndAnEmptyOneDropsNothing) {
    AddSpawner(map->node(), {8, 12, 0}, 10, 0.5f, 0.5f);
    OpenMap();
    Spawner* spawner = LiveSpawner();
    Launch();
    Frames(40);  // two bodies after the first, with half a second between
    ASSERT_EQ(spawner->_ListSpawn.size(), 2u);
    eng::Ref<eng::Node> dropped = spawner->_ListSpawn[0];
    run->MapCurrent->MapReset();
    EXPECT_FALSE(dropped) << "the dropped bodies go with the reset";
    Frames(120);
    EXPECT_TRUE(spawner->_ListSpawn.empty()) << "the routine was stopped";

    spawner->_amount = 0;
    spawner->Spawn();
    Frames(30);
    EXPECT_TRUE(spawner->_ListSpawn.empty());
}

TEST_F(MapTest, AMissingMapTemplateLeavesThePlayerWhereTheyAreWithOneError) {
    OpenMap();
    Map* before = run->MapCurrent.get();
    StickMan* man = run->_StickManCurrent.get();
    int errors = 0;
    std::string line;
    eng::log::SetSink([&](bool isError, std::string_view l) {
        if (isError) ++errors, line = std::string(l);
    });
    EXPECT_EQ(GamePlayCTL::MapTemplate("Atlantis"), nullptr);
    EXPECT_EQ(errors, 1);
    EXPECT_NE(line.find("Atlantis"), std::string::npos) << line;

    // A caller that builds none anyway changes nothing.
    run->_CreMap(nullptr, true);
    eng::log::SetSink({});
    EXPECT_EQ(errors, 2);
    EXPECT_EQ(run->MapCurrent.get(), before);
    EXPECT_EQ(run->_StickManCurrent.get(), man);
    EXPECT_FALSE(run->_isTestMap);
    ASSERT_NE(GamePlayCTL::MapTemplate("Playground"), nullptr);
}

TEST_F(MapTest, ResetReArmsASpentShotZone) {
    eng::Node* zoneTemplate = eng::resources::LoadTemplate("Hazards/ArrowShotZone");
    ASSERT_TRUE(zoneTemplate);
    eng::Node* placed = engine.CopyTree(zoneTemplate, map->node());
    map->_AllArrowShotZone = {placed->GetComponent<ArrowShotZone>()};
    OpenMap();
    Map* copy = run->MapCurrent.get();
    ASSERT_EQ(copy->_AllArrowShotZone.size(), 1u);
    ArrowShotZone* zone = copy->_AllArrowShotZone[0].get();
    ASSERT_TRUE(zone && zone->node()->IsChildOf(copy->node())) << "the copy's own zone";
    Frames(1);
    ASSERT_EQ(zone->_AllArrow.size(), size_t(zone->_ArrowCount)) << "armed once";

    // The doll runs into it: the trigger goes off and the volley flies.
    eng::Collider* part = run->_StickManCurrent->Part("spine1")->GetComponent<eng::Collider>();
    zone->OnTriggerEnter(part);
    Frames(12);  // the volley is under way
    EXPECT_FALSE(zone->Collider->Enabled());
    int flying = 0;
    for (auto& a : zone->_AllArrow) flying += a && a->_isFlying;
    EXPECT_GT(flying, 0);

    copy->MapReset();
    EXPECT_TRUE(zone->Collider->Enabled()) << "re-armed";
    ASSERT_EQ(zone->_AllArrow.size(), size_t(zone->_ArrowCount)) << "one fresh volley, no more";
    for (auto& a : zone->_AllArrow) EXPECT_FALSE(a && a->_isFlying);
}

}  // namespace run_test
