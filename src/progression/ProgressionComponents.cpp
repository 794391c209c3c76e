#include "progression/ProgressionComponents.h"

#include "engine/core/Registry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/TweenScale.h"
#include "progression/MissionSet.h"

void RegisterProgressionComponents() {
    eng::Register<MissionSet>("MissionSet")
        .Field("_TxtMission", &MissionSet::_TxtMission)
        .Field("_TxtCount", &MissionSet::_TxtCount)
        .Field("_TxtRewardCoin", &MissionSet::_TxtRewardCoin)
        .Field("_TxtMissionStartGame", &MissionSet::_TxtMissionStartGame)
        .Field("_TxtCountStartGame", &MissionSet::_TxtCountStartGame)
        .Field("_ImgFill", &MissionSet::_ImgFill)
        .Field("_ImgFillStart", &MissionSet::_ImgFillStart)
        .Field("BtnX2CoinCompleteMission", &MissionSet::BtnX2CoinCompleteMission)
        .Field("BtnReceive", &MissionSet::BtnReceive)
        .Field("_TxtX2Coin", &MissionSet::_TxtX2Coin)
        .Field("_PnlMissionStart", &MissionSet::_PnlMissionStart)
        .Field("_SpriteCoin", &MissionSet::_SpriteCoin)
        .Field("_MissionType", &MissionSet::_MissionType)
        .Method("StartFillRun", &MissionSet::StartFillRun)
        .Method("SetEndMission", &MissionSet::SetEndMission);
}
