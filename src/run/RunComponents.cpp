#include "run/RunComponents.h"

#include "engine/core/Registry.h"
#include "ragdoll/StickMan.h"
#include "run/GamePlayCTL.h"

void RegisterRunComponents() {
    eng::Register<GamePlayCTL>("GamePlayCTL")
        .Field("_StickManCurrent", &GamePlayCTL::_StickManCurrent)
        .Field("_isClick", &GamePlayCTL::_isClick)
        .Field("_IsStartGame", &GamePlayCTL::_IsStartGame)
        .Field("_ButtonEject", &GamePlayCTL::_ButtonEject)
        .Field("Score", &GamePlayCTL::Score)
        .Field("_IsComplete", &GamePlayCTL::_IsComplete)
        .Field("_IsAnimMainMenuIsPlay", &GamePlayCTL::_IsAnimMainMenuIsPlay)
        .Method("_End", &GamePlayCTL::_End)
        .Method("StopEnd", &GamePlayCTL::StopEnd)
        .Method("ChangeSlowTime", &GamePlayCTL::ChangeSlowTime);
}
