// The game scene lists one character template per skin; only those shown are built: the
// profile's skin when the scene opens (the default, 1, in a new profile) and the one chosen.
#include <gtest/gtest.h>

#include "game/Simulation.h"
#include "ragdoll/StickMan.h"
#include "run/GamePlayCTL.h"

TEST(SkinTemplates, OnlyTheSkinsShownAreBuilt) {
    for (int skin : {1, 9, 14}) {
        SimulationOptions o;
        o.skin = skin;
        SimulatedRun sim(o);
        ASSERT_TRUE(sim.EnterMap());
        GamePlayCTL* run = GamePlayCTL::_instance;
        ASSERT_NE(run, nullptr);
        ASSERT_GE(run->_StickManPrefabs.size(), 14u);
        int built = 0;
        for (const auto& t : run->_StickManPrefabs) {
            if (!t.Built()) continue;
            ++built;
            EXPECT_TRUE(t->ID == skin || t->ID == 1) << t.Path();
        }
        // The opening skin is built only if shown: a first launch opens on the daily gift.
        EXPECT_GE(built, 1) << "skin " << skin;
        EXPECT_LE(built, skin == 1 ? 1 : 2) << "skin " << skin;
        ASSERT_NE(run->_StickManCurrent.get(), nullptr);
        EXPECT_EQ(run->_StickManCurrent->ID, skin);
    }
}
