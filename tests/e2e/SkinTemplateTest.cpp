// The game scene lists one character template per skin; a run builds only the chosen one.
#include <gtest/gtest.h>

#include "game/Simulation.h"
#include "ragdoll/StickMan.h"
#include "run/GamePlayCTL.h"

TEST(SkinTemplates, ARunBuildsOnlyTheChosenSkinsCharacter) {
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
            EXPECT_EQ(t->ID, skin) << t.Path();
        }
        EXPECT_EQ(built, 1) << "skin " << skin;
        ASSERT_NE(run->_StickManCurrent.get(), nullptr);
        EXPECT_EQ(run->_StickManCurrent->ID, skin);
    }
}
