// Impact effects: a burst's count rounds half to even and, with the strength clamped to the
// effect's maximum, its lifetime, speed and size scale with it.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "hazards/ParticleElement.h"
#include "hazards/ParticlesManager.h"

namespace {

TEST(ParticleElementTest, StrengthScalesCountLifetimeSpeedAndSize) {
    eng::Engine engine;
    eng::Node* effects = engine.CreateNode("effects");
    eng::Node* node = engine.CreateNode("Dust", effects);
    auto* system = node->AddComponent<eng::ParticleSystem>();
    system->startLifetime = {0.4f, 0.6f};
    system->startSpeed = {2, 3};
    system->startSize = {0.1f, 0.2f};
    auto* dust = node->AddComponent<ParticleElement>();
    effects->AddComponent<ParticlesManager>();
    ASSERT_EQ(ParticlesManager::Get("DUST"), dust);

    struct Case {
        float strength;
        int count;
        float factor;  ///< of the authored lifetime, speed and size
    };
    for (Case c : {Case{0.25f, 2, 0.25f}, Case{0.35f, 4, 0.35f}, Case{1, 10, 1}, Case{7, 50, 5},
                   Case{0, 0, 0}}) {
        SCOPED_TRACE(c.strength);
        system->Clear();
        dust->Emit({4, 1, 0}, 0, c.strength);
        EXPECT_EQ(system->ParticleCount(), c.count);
        EXPECT_EQ(dust->_count, c.count);
        EXPECT_EQ(system->startLifetime, (eng::FloatRange{0.4f * c.factor, 0.6f * c.factor}));
        EXPECT_EQ(system->startSpeed, (eng::FloatRange{2 * c.factor, 3 * c.factor}));
        EXPECT_EQ(system->startSize, (eng::FloatRange{0.1f * c.factor, 0.2f * c.factor}));
        for (const auto& p : system->Particles()) {
            EXPECT_GE(p.lifetime, 0.4f * c.factor);
            EXPECT_LE(p.lifetime, 0.6f * c.factor);
        }
    }
    engine.Destroy(effects);
}

}  // namespace
