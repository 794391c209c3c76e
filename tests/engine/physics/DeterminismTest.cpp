// The physics' results, bit for bit. Map balance is tuned against today's simulation, so a
// change meant only to make a step cheaper (memory layout, fewer passes, prefetching) must not
// move a single node: these scenes are stepped 310 times and every node's pose is hashed.
// A changed hash means the change altered contact, pair or solver order or some arithmetic.
#include <cstdint>
#include <cstring>

#include "DollKit.h"
#include "PhysicsTestKit.h"

namespace physics_test {
namespace {

/// Listens to every contact of its box, so the contact events are built and delivered.
struct HitListener : Component {
    int64_t hits = 0;
    void OnCollisionEnter(const Collision&) override { ++hits; }
    void OnCollisionStay(const Collision& c) override { hits += c.contactCount; }
};

class Determinism : public PhysicsTest {
  protected:
    /// `boxes` boxes in piles of ten on a long ground, every third one listened to, and a
    /// doll on springs dropped on every tenth pile.
    void BuildPiles(int boxes) {
        int piles = (boxes + 9) / 10;
        Box("ground", {1.5f * float(piles), -0.5f}, {3.0f * float(piles) + 10, 1}, 0);
        for (int i = 0; i < boxes; ++i) {
            int pile = i / 10, k = i % 10;
            Vec2 p{3.0f * float(pile) + 0.52f * float(k % 2), 0.26f + 0.52f * float(k / 2)};
            Node* n = Box("box", p, {0.5f, 0.5f}, 5);
            if (i % 3 == 0) n->AddComponent<HitListener>();
        }
        for (int pile = 0; pile < piles; pile += 10) {
            Doll d = BuildDoll(engine, {3.0f * float(pile) + 0.3f, 3.2f}, {{"armLU", 40}});
            d.SetSprings(800, 10, {{"armLU", 40}, {"legLU", 20}});
            d.Body("spine1")->SetVelocity({2, 0, 0});
        }
    }

    /// FNV-1a over the bits of every node's position and rotation, in creation order.
    uint64_t PoseHash() {
        uint64_t h = 1469598103934665603ull;
        auto mix = [&](float f) {
            uint32_t bits;
            std::memcpy(&bits, &f, sizeof bits);
            for (int i = 0; i < 4; ++i) {
                h ^= (bits >> (8 * i)) & 0xFF;
                h *= 1099511628211ull;
            }
        };
        auto walk = [&](auto& self, const Node* n) -> void {
            Vec3 p = n->Position();
            Quat q = n->Rotation();
            for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) mix(f);
            for (size_t i = 0; i < n->ChildCount(); ++i) self(self, n->Child(i));
        };
        walk(walk, engine.Root());
        return h;
    }

    uint64_t HashAfter310Steps(int boxes) {
        BuildPiles(boxes);
        world.Prime();
        Steps(310);
        return PoseHash();
    }
};

TEST_F(Determinism, ThreeHundredBoxesAndThreeDollsLandWhereTheyAlwaysHave) {
    EXPECT_EQ(HashAfter310Steps(300), 13934764841671837911ull);
}

using LongDeterminism = Determinism;

TEST_F(LongDeterminism, ThreeThousandBoxesAndThirtyDollsLandWhereTheyAlwaysHave) {
    EXPECT_EQ(HashAfter310Steps(3000), 13636546911654622151ull);
}

}  // namespace
}  // namespace physics_test
