/*
 * Binds members of MissionSet and DailyBonus to text names in the component registry, where each
 * entry pairs a string with a member pointer. The strings are the lookup keys and are independent
 * of the C++ names, so a member can be renamed here without changing its key.
 */
#include "progression/ProgressionComponents.h"

#include "engine/core/Registry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/TweenScale.h"
#include "progression/DailyBonus.h"
#include "progression/MissionSet.h"

void RegisterProgressionComponents() {
    // The routine handles and SetTxtMission, which takes arguments, stay out of the registry; the
    // operations bound by name are ones that take no parameters.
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
        .Method("SetEndMission", &MissionSet::SetEndMission)
        .Method("Receive", &MissionSet::Receive)
        .Method("ClickX2Coin", &MissionSet::ClickX2Coin)
        .Method("SetTextLanguagleMission", &MissionSet::SetTextLanguagleMission)
        .Method("CreateNewMission", &MissionSet::CreateNewMission);

    // The keys repeat the member names letter for letter, unusual spellings such as
    // _TweenAlPhaIfDaily included. Changing a key alone would break the match with data that uses
    // the old one.
    eng::Register<DailyBonus>("DailyBonus")
        .Field("ID", &DailyBonus::ID)
        .Field("_type", &DailyBonus::_type)
        .Field("CoinGet", &DailyBonus::CoinGet)
        .Field("_TxtNameGift", &DailyBonus::_TxtNameGift)
        .Field("_ImgCoin", &DailyBonus::_ImgCoin)
        .Field("_ImgGiftKhac", &DailyBonus::_ImgGiftKhac)
        .Field("_TweenAlPhaIfDaily", &DailyBonus::_TweenAlPhaIfDaily)
        .Field("IdGift", &DailyBonus::IdGift)
        .Field("_nameGift", &DailyBonus::_nameGift)
        .Field("SpriteGiftKhac", &DailyBonus::SpriteGiftKhac)
        .Method("GetDaily", &DailyBonus::GetDaily);
}
