// Templates: fields by name, references by path, copies that re-point inner references, message
// operations, and bad input reported with file, node path and field while the rest loads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/core/Resources.h"

using namespace eng;

namespace {

// The template stores this as a plain number, so "_Mood": 1 has to load as Angry.
enum class Mood { Calm = 0, Angry = 1 };

// Carries a field for each kind of value the templates here load: numbers, flag, text, vector,
// color, enum, lists and references to nodes and components. The defaults differ from the values
// in kTree, so a field the loader skipped would fail its check. clicks and awoke are not
// registered as fields; only Click and Awake change them.
struct Gadget : Component {
    int _Count = 0;
    float _Speed = 1.5f;
    bool _On = false;
    std::string _Label;
    Vec3 _Offset;
    Color _Tint;
    Mood _Mood = Mood::Calm;
    std::vector<int> _Ids;
    Ref<Node> _Target;
    Ref<Gadget> _Peer;
    std::vector<Ref<Node>> _Points;
    int clicks = 0;
    bool awoke = false;
    void Awake() override { awoke = true; }
    void Click() { ++clicks; }
};

// Does its work in the constructor. The strings given here are the names that JSON keys and Send
// are matched against, so a new Gadget field stays unknown to templates until it gets a line here.
struct Registered {
    Registered() {
        Register<Gadget>("Gadget")
            .Field("_Count", &Gadget::_Count)
            .Field("_Speed", &Gadget::_Speed)
            .Field("_On", &Gadget::_On)
            .Field("_Label", &Gadget::_Label)
            .Field("_Offset", &Gadget::_Offset)
            .Field("_Tint", &Gadget::_Tint)
            .Field("_Mood", &Gadget::_Mood)
            .Field("_Ids", &Gadget::_Ids)
            .Field("_Target", &Gadget::_Target)
            .Field("_Peer", &Gadget::_Peer)
            .Field("_Points", &Gadget::_Points)
            .Method("Click", &Gadget::Click);
    }
};
// Being a namespace-scope object, it registers Gadget at program start, ahead of the tests that
// build templates naming that type.
const Registered g_registered;

// Reference paths start below the root, so "arm/hand" does not mention "Machine". The same path
// "arm" serves both kinds of reference: in _Points it means the node, in _Peer the Gadget on that
// node.
const char* kTree = R"({
  "name": "Machine", "position": [1, 2, 0], "rotation": 90,
  "components": [{ "type": "Gadget", "_Count": 3, "_Speed": 2.5, "_On": true, "_Label": "hi",
                   "_Offset": [1, 2], "_Tint": "#ff000080", "_Mood": 1, "_Ids": [4, 5],
                   "_Target": "arm/hand", "_Peer": "arm", "_Points": ["arm", "arm/hand"] }],
  "children": [
    { "name": "arm", "position": [1, 0, 0],
      "components": [{ "type": "Gadget", "_Count": 7 }],
      "children": [{ "name": "hand", "active": false }] }
  ]
})";

// Collects error texts for as long as it lives. The sink holds a pointer to this object, so the
// destructor must take it out again. It clears the sink and the quiet flag instead of restoring
// earlier settings, so two captures must not overlap.
struct LogCapture {
    std::vector<std::string> errors;
    LogCapture() {
        log::SetQuiet(true);
        log::SetSink([this](bool isError, std::string_view text) {
            if (isError) errors.emplace_back(text);
        });
    }
    ~LogCapture() {
        log::SetSink({});
        log::SetQuiet(false);
    }
};

// Checks the original first, then a copy made from it, because the copy has to repeat the values
// but hold different references.
TEST(Template, FieldsAndReferencesLoadAndCopiesPointIntoThemselves) {
    Engine engine;
    Node* original = resources::BuildTemplate(Json::parse(kTree), "test/machine");
    ASSERT_NE(original, nullptr);
    EXPECT_TRUE(original->IsPrefab());
    auto* g = original->GetComponent<Gadget>();
    ASSERT_NE(g, nullptr);
    EXPECT_FALSE(g->awoke);  // originals never wake
    EXPECT_EQ(g->_Count, 3);
    EXPECT_FLOAT_EQ(g->_Speed, 2.5f);
    EXPECT_TRUE(g->_On);
    EXPECT_EQ(g->_Label, "hi");
    // The template gives only two numbers for _Offset; z stays 0.
    EXPECT_EQ(g->_Offset, Vec3(1, 2, 0));
    // The last two hex digits of "#ff000080" are the alpha: 0x80 is 128, and 128 / 255 is about
    // 0.502.
    EXPECT_NEAR(g->_Tint.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(g->_Mood, Mood::Angry);
    EXPECT_EQ(g->_Ids, (std::vector<int>{4, 5}));
    EXPECT_EQ(g->_Target.get(), original->Find("arm/hand"));
    // _Peer is a Ref<Gadget>, so the path leads to the node and then to the component on it.
    EXPECT_EQ(g->_Peer.get(), original->Find("arm")->GetComponent<Gadget>());
    ASSERT_EQ(g->_Points.size(), 2u);

    Node* parent = engine.CreateNode("level");
    Node* copy = engine.Instantiate(original, parent);
    auto* cg = copy->GetComponent<Gadget>();
    EXPECT_TRUE(cg->awoke);
    EXPECT_EQ(cg->_Count, 3);
    // A copy that kept the original's pointers would still reach a node named "hand", but the
    // wrong one. Comparing addresses with the copy's own Find result tells them apart.
    EXPECT_EQ(cg->_Target.get(), copy->Find("arm/hand"));
    EXPECT_EQ(cg->_Peer->_Count, 7);
    EXPECT_EQ(cg->_Peer->node(), copy->Find("arm"));
    EXPECT_EQ(cg->_Points[1].get(), copy->Find("arm/hand"));
    // Find reaches inactive nodes too, and the "active": false of the template survives the copy.
    EXPECT_FALSE(copy->Find("arm/hand")->ActiveSelf());
    // The arm's local (1, 0, 0) turned by 90 degrees becomes (0, 1, 0); added to the root's (1, 2,
    // 0) that gives (1, 3, 0). The tolerance absorbs rounding in the rotation.
    EXPECT_NEAR(copy->Find("arm")->Position().y, 3.0f, 1e-5);  // rotated 90 about z
    EXPECT_EQ(copy->Parent(), parent);

    ASSERT_TRUE(ComponentRegistry::Instance().Send(*copy, "Click"));
    EXPECT_EQ(cg->clicks, 1);
    // Capturing starts only now, so the count below covers just the unknown operation.
    LogCapture capture;
    EXPECT_FALSE(ComponentRegistry::Instance().Send(*copy, "NoSuchOperation"));
    EXPECT_EQ(capture.errors.size(), 1u);
}

// The template holds five faults: text in _Count, the field _Nope, a _Target path that leads
// nowhere, an unregistered component type and text inside _Ids. Each must give exactly one error,
// hence the count of 5 at the end.
TEST(Template, BadInputIsReportedWithFileNodeAndFieldAndTheRestLoads) {
    Engine engine;
    LogCapture capture;
    const char* bad = R"({
      "name": "Root",
      "components": [{ "type": "Gadget", "_Count": "three", "_Speed": 4, "_Nope": 1,
                       "_Target": "missing/node" },
                     { "type": "NoSuchComponent" }],
      "children": [{ "name": "kid", "components": [{ "type": "Gadget", "_Ids": [1, "x"] }] }]
    })";
    Node* root = resources::BuildTemplate(Json::parse(bad), "Level/Broken");
    ASSERT_NE(root, nullptr);
    auto* g = root->GetComponent<Gadget>();
    ASSERT_NE(g, nullptr);
    EXPECT_FLOAT_EQ(g->_Speed, 4.0f);  // good fields still load
    // A field with a bad value keeps the default from Gadget.
    EXPECT_EQ(g->_Count, 0);
    ASSERT_NE(root->Find("kid")->GetComponent<Gadget>(), nullptr);

    // Both texts and the template's name must stand in the same error. Matches spread over two
    // messages do not count.
    auto has = [&](const std::string& a, const std::string& b) {
        for (auto& e : capture.errors)
            if (e.find(a) != std::string::npos && e.find(b) != std::string::npos &&
                e.find("Level/Broken") != std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(has("Gadget._Count", "expected a number"));
    EXPECT_TRUE(has("Gadget._Nope", "unknown field"));
    EXPECT_TRUE(has("NoSuchComponent", "unknown component type"));
    EXPECT_TRUE(has("missing/node", "no node at this path"));
    // Elements are counted from 0, so the "x" in [1, "x"] is element 1. The child's name in quotes
    // shows that the report names the node at fault, not the root.
    EXPECT_TRUE(has("\"kid\" Gadget._Ids", "element 1"));
    EXPECT_EQ(capture.errors.size(), 5u);
}

// Each of the three calls returns an empty result and logs one error.
TEST(Resources, MissingAndMalformedFilesAreLoggedNotFatal) {
    Engine engine;
    LogCapture capture;
    EXPECT_EQ(resources::LoadJson("Data/DoesNotExist"), nullptr);
    EXPECT_EQ(resources::LoadTemplate("Level/DoesNotExist"), nullptr);
    EXPECT_EQ(resources::LoadText("../etc/passwd"), std::nullopt);  // stays inside assets
    EXPECT_EQ(capture.errors.size(), 3u);
}

// Follows the free count through a whole cycle: 2 after creation, 0 after three spawns, and 3 at
// the end, because the extra copy joins the pool when it is recycled.
TEST(ObjectPoolTest, SpawnReusesRecycledCopies) {
    Engine engine;
    Node* original = resources::BuildTemplate(Json::parse(kTree), "test/machine");
    ObjectPool pool;
    pool.CreatePool(original, 2);
    EXPECT_EQ(pool.CountFree(original), 2);
    Node* a = pool.Spawn(original, {5, 0, 0}, Quat::Identity());
    Node* b = pool.Spawn(original, {6, 0, 0}, Quat::Identity());
    Node* c = pool.Spawn(original, {7, 0, 0}, Quat::Identity());  // pool empty: a new copy
    EXPECT_TRUE(a->ActiveSelf() && b->ActiveSelf() && c->ActiveSelf());
    EXPECT_EQ(pool.CountFree(original), 0);
    EXPECT_EQ(a->Position(), Vec3(5, 0, 0));
    pool.Recycle(b);
    EXPECT_FALSE(b->ActiveSelf());
    // b is the only free copy at this point, so the pool has to hand back that very node.
    EXPECT_EQ(pool.Spawn(original, {1, 1, 0}, Quat::Identity()), b);
    pool.RecycleAll(original);
    EXPECT_EQ(pool.CountSpawned(original), 0);
    EXPECT_EQ(pool.CountFree(original), 3);
}

// In the first Invoke the first subscriber pushes 1 and removes the second before its turn, so 10
// never appears and the third pushes 100. The second Invoke adds 2 and 200, and unsubscribing the
// same id again does no harm.
TEST(EventTest, SubscribersRunInOrderAndMayUnsubscribeDuringInvoke) {
    Event<int> e;
    std::vector<int> seen;
    // Declared ahead of the subscribers because the first lambda captures it by reference; the
    // real id is assigned only after that lambda is subscribed.
    Event<int>::Id second = 0;
    e.Subscribe([&](int v) {
        seen.push_back(v);
        e.Unsubscribe(second);
    });
    second = e.Subscribe([&](int v) { seen.push_back(v * 10); });
    e.Subscribe([&](int v) { seen.push_back(v * 100); });
    e.Invoke(1);
    e.Invoke(2);
    EXPECT_EQ(seen, (std::vector<int>{1, 100, 2, 200}));
}

TEST(RandomTest, SeededRangesAreReproducibleAndInBounds) {
    // Both generators must be asked for the same draws in the same order. One extra call on either
    // side would shift its sequence and break the comparisons.
    Random a(42), b(42);
    // Bounds checks alone would pass a range that is too narrow. These flags demand that both end
    // values, 3 and 6, turn up at least once.
    bool sawMin = false, sawMaxMinusOne = false;
    for (int i = 0; i < 2000; ++i) {
        int x = a.Range(3, 7);
        EXPECT_EQ(x, b.Range(3, 7));
        EXPECT_GE(x, 3);
        EXPECT_LT(x, 7);
        sawMin |= x == 3;
        sawMaxMinusOne |= x == 6;
        float f = a.Range(-1.0f, 1.0f);
        EXPECT_EQ(f, b.Range(-1.0f, 1.0f));
        EXPECT_GE(f, -1.0f);
        // The float range may reach its upper bound, while the integer range above stops one short
        // of 7.
        EXPECT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawMin && sawMaxMinusOne);
    // An empty range returns its lower bound.
    EXPECT_EQ(a.Range(5, 5), 5);
    EXPECT_EQ(a.RangeInclusive(2, 2), 2);
}

}  // namespace
