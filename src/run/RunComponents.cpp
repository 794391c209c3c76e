/*
 * Binds the run's components to the engine's registry. Each class is registered under a string
 * name, and its fields and methods follow as pairs of a string and a member pointer. The score
 * ledger is a map, so it gets its own codec here: one function reads it from JSON and checks every
 * key and value, the other copies it. The codec is declared ahead of the registrations because C++
 * needs an explicit specialization to be declared before the first use that would instantiate it.
 */
#include "run/RunComponents.h"

#include <map>

#include "engine/audio/MusicPlayer.h"
#include "engine/core/Registry.h"
#include "engine/render/Camera.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenScale.h"
#include "hazards/Map.h"
#include "ragdoll/StickMan.h"
#include "run/CameraFl.h"
#include "run/ForceBar.h"
#include "run/GamePlayCTL.h"
#include "run/Prop.h"
#include "run/PropHolder.h"
#include "vehicles/Vehicle.h"

namespace {
// The position in this table is the numeric value of the category in ScoreEnum: "Regular" is 0 and
// "Flip" is 5. The reader casts the index straight to the enum, so a category added or moved there
// needs the same change here, or amounts land under the wrong category.
const char* const kScoreNames[] = {"Regular",      "BoneBreak", "Dismembered",
                                   "VehicleBreak", "Air",       "Flip"};
}

namespace eng {
/// The ledger, written as an object by category name: {"Regular": 0, "Air": 40}.
template <>
struct FieldCodec<std::map<ScoreEnum, int>> {
    // Returns false with a message in err at the first bad entry. By then the map has been cleared
    // and may hold the entries read before the bad one, so a caller must not use it after a
    // failure.
    static bool Read(const Json& j, std::map<ScoreEnum, int>& out, LoadContext&, std::string& err) {
        // An array or a bare number is refused here, because the loop below calls key(), which is
        // valid only on the iterators of a JSON object.
        if (!j.is_object()) {
            err = "expected an object of category names";
            return false;
        }
        // Entries from before the load are dropped, so the result holds just the categories the
        // JSON names. Reading {"Air": 40} over a map that had Flip leaves Air alone.
        out.clear();
        for (auto it = j.begin(); it != j.end(); ++it) {
            // The value -1 marks a key that matches no name; it cannot clash with a real category,
            // since those start at 0.
            int type = -1;
            // The match is exact, including case. For "Air" the loop stops matching after index 4,
            // so type ends as 4, which is ScoreEnum::Air; "air" matches nothing and stays at -1.
            for (int i = 0; i < int(std::size(kScoreNames)); ++i)
                if (it.key() == kScoreNames[i]) type = i;
            // An unknown name fails the whole read instead of being skipped, so a misspelt
            // category shows up as an error and not as a missing score.
            if (type < 0) {
                err = "unknown score category " + it.key();
                return false;
            }
            // The JSON type decides, not the numeric value: 40 passes, while 40.0, "40" and true
            // are refused.
            if (!it->is_number_integer()) {
                err = "category " + it.key() + ": expected a whole number";
                return false;
            }
            // Categories the JSON leaves out get no entry at all, not a zero, so code that looks
            // one up with find or at must expect it to be absent.
            out[ScoreEnum(type)] = it->get<int>();
        }
        // An empty object is valid input and gives an empty map.
        return true;
    }
    // Replaces the destination with the source's entries. The clone context goes unused because
    // the map holds plain enum and int values, with no object references to redirect to the clone.
    static void Copy(const std::map<ScoreEnum, int>& s, std::map<ScoreEnum, int>& d,
                     CloneContext&) {
        d = s;
    }
};
}  // namespace eng

// Routine handles are run state, not authored: they are not fields.
void RegisterRunComponents() {
    // Prop is registered with no fields, so the registry learns its name and type here and nothing
    // about its members.
    eng::Register<Prop>("Prop");

    // Both references are registered, the chosen template and the copy standing on the place.
    // ShowMarker could not be added to this chain as it stands: it is private, and its address
    // cannot be taken from here.
    eng::Register<PropHolder>("PropHolder")
        .Field("_PropPrefabs", &PropHolder::_PropPrefabs)
        .Field("_PropCurrent", &PropHolder::_PropCurrent);

    // The strings repeat the member names letter by letter, underscore included. The compiler
    // checks the member pointer but not the string, so a typing slip in the string still builds.
    eng::Register<ForceBar>("ForceBar")
        .Field("_BarSprite", &ForceBar::_BarSprite)
        .Field("_MinColor", &ForceBar::_MinColor)
        .Field("_MaxColor", &ForceBar::_MaxColor)
        .Field("_MaxScale", &ForceBar::_MaxScale)
        .Field("_TxtStart", &ForceBar::_TxtStart)
        .Field("_TxtTapAndHold", &ForceBar::_TxtTapAndHold)
        .Field("_amount", &ForceBar::_amount)
        .Method("Click", &ForceBar::Click)
        .Method("UnClick", &ForceBar::UnClick)
        .Method("ResetBar", &ForceBar::ResetBar);

    // Besides its target, the camera's working values, such as _Velocity, _time and
    // _orthoVelocity, are registered too, so they are visible to the registry like any other
    // field.
    eng::Register<CameraFl>("CameraFl")
        .Field("_Target", &CameraFl::_Target)
        .Field("_IsTargetFollow", &CameraFl::_IsTargetFollow)
        .Field("_Velocity", &CameraFl::_Velocity)
        .Field("_newPosi", &CameraFl::_newPosi)
        .Field("_time", &CameraFl::_time)
        .Field("_newOrtho", &CameraFl::_newOrtho)
        .Field("_originOrtho", &CameraFl::_originOrtho)
        .Field("_zoom", &CameraFl::_zoom)
        .Field("_orthoVelocity", &CameraFl::_orthoVelocity);

    using G = GamePlayCTL;
    // The longest chain, so the alias G keeps it readable. A new member of the controller stays
    // out of the registry until a line is added here, and a renamed one breaks the build through
    // its pointer while its string stays as it was. AllScores is the score ledger.
    eng::Register<G>("GamePlayCTL")
        .Field("_StickManPrefabs", &G::_StickManPrefabs)
        .Field("_StickManCurrent", &G::_StickManCurrent)
        .Field("_VehiclesPrefabs", &G::_VehiclesPrefabs)
        .Field("_CurrentVehicle", &G::_CurrentVehicle)
        .Field("_forceBar", &G::_forceBar)
        .Field("_CameraFl", &G::_CameraFl)
        .Field("_ParentInstantiate", &G::_ParentInstantiate)
        .Field("_AudioSourceGameNen", &G::_AudioSourceGameNen)
        .Field("_ListNhacNen", &G::_ListNhacNen)
        .Field("_isClick", &G::_isClick)
        .Field("_IsStartGame", &G::_IsStartGame)
        .Field("_idStringPose", &G::_idStringPose)
        .Field("_NameVehicle", &G::_NameVehicle)
        .Field("numPose", &G::numPose)
        .Field("_PnlVehicle", &G::_PnlVehicle)
        .Field("_ButtonLeft", &G::_ButtonLeft)
        .Field("_ButtonEject", &G::_ButtonEject)
        .Field("_ButtonStart", &G::_ButtonStart)
        .Field("_ButtonProp", &G::_ButtonProp)
        .Field("_ButtonPropDone", &G::_ButtonPropDone)
        .Field("_PnlEndGame", &G::_PnlEndGame)
        .Field("_PnlProp", &G::_PnlProp)
        .Field("_PnlStickShop", &G::_PnlStickShop)
        .Field("_TxtCoinEarns", &G::_TxtCoinEarns)
        .Field("_TxtDmgScore", &G::_TxtDmgScore)
        .Field("_TxtAirTimeScore", &G::_TxtAirTimeScore)
        .Field("_TxtFlipScore", &G::_TxtFlipScore)
        .Field("_TxtBoneBreakingScore", &G::_TxtBoneBreakingScore)
        .Field("_TxtVehicleBreakingScore", &G::_TxtVehicleBreakingScore)
        .Field("_TxtTotalScore", &G::_TxtTotalScore)
        .Field("_BtnGet1000Coin", &G::_BtnGet1000Coin)
        .Field("_BtnX2CoinEndGame", &G::_BtnX2CoinEndGame)
        .Field("_BtnBackToMenu", &G::_BtnBackToMenu)
        .Field("MapCurrent", &G::MapCurrent)
        .Field("_isTestMap", &G::_isTestMap)
        .Field("_TxtBestScore", &G::_TxtBestScore)
        .Field("_TxtScore", &G::_TxtScore)
        .Field("Score", &G::Score)
        .Field("AllScores", &G::AllScores)
        .Field("_TxtCountDown", &G::_TxtCountDown)
        .Field("_tweenScaleCountDown", &G::_tweenScaleCountDown)
        .Field("_tweenPositionCountDown", &G::_tweenPositionCountDown)
        .Field("_IsComplete", &G::_IsComplete)
        .Field("BtnReplay", &G::BtnReplay)
        .Field("_GridButtonBottom", &G::_GridButtonBottom)
        .Field("_TranSinhTien", &G::_TranSinhTien)
        .Field("_TweenScale", &G::_TweenScale)
        .Field("_VehicleMisison", &G::_VehicleMisison)
        .Field("_TweenTxtCoinEard", &G::_TweenTxtCoinEard)
        .Field("__TweenTxtDmgScore", &G::__TweenTxtDmgScore)
        .Field("_TweenTxtAirTimeScore", &G::_TweenTxtAirTimeScore)
        .Field("_TweenFlipScore", &G::_TweenFlipScore)
        .Field("_TweenTxtBoneBreakingScore", &G::_TweenTxtBoneBreakingScore)
        .Field("_TweenVehicleBreakingScore", &G::_TweenVehicleBreakingScore)
        .Field("_GridEndGameTxt", &G::_GridEndGameTxt)
        .Field("_PropHolder", &G::_PropHolder)
        .Field("_tweenPositionCamera", &G::_tweenPositionCamera)
        .Field("_PropCurrent", &G::_PropCurrent)
        .Field("_CameraPropOrthoSizeOld", &G::_CameraPropOrthoSizeOld)
        .Field("_CamFiedOfViewOld", &G::_CamFiedOfViewOld)
        .Field("cameraUI", &G::cameraUI)
        .Field("_1", &G::_1)
        .Field("_2", &G::_2)
        .Field("_QuadPrefabs", &G::_QuadPrefabs)
        .Field("ParentAnim", &G::ParentAnim)
        .Field("_StickManMainMenu", &G::_StickManMainMenu)
        .Field("_CurrentVehicleMainMenu", &G::_CurrentVehicleMainMenu)
        .Field("_IsAnimMainMenuIsPlay", &G::_IsAnimMainMenuIsPlay)
        .Field("_PropAnimPrefabs", &G::_PropAnimPrefabs)
        .Field("_PropNowAnimMainMenu", &G::_PropNowAnimMainMenu)
        .Field("_MapAnim", &G::_MapAnim)
        .Field("_ParticleMng", &G::_ParticleMng)
        .Field("_CountRate", &G::_CountRate)
        .Field("countSuggestEndGame", &G::countSuggestEndGame)
        .Field("countSuggestBackMenu", &G::countSuggestBackMenu)
        .Field("_TxtCoin", &G::_TxtCoin)
        .Method("StartGame", &G::StartGame)
        .Method("InstantiateStick", &G::InstantiateStick)
        .Method("_NextPos", &G::_NextPos)
        .Method("_PrePos", &G::_PrePos)
        .Method("ShowPnlVehicle", &G::ShowPnlVehicle)
        .Method("ShowStickShop", &G::ShowStickShop)
        .Method("ReplayGame", &G::ReplayGame)
        .Method("_End", &G::_End)
        .Method("StopEnd", &G::StopEnd)
        .Method("SetScoreEndGame", &G::SetScoreEndGame)
        .Method("X2Coin", &G::X2Coin)
        .Method("Get100Coin", &G::Get100Coin)
        .Method("WatchVideo", &G::WatchVideo)
        .Method("LaterRate", &G::LaterRate)
        .Method("ClickForce", &G::ClickForce)
        .Method("UnClick", &G::UnClick)
        .Method("Eject", &G::Eject)
        .Method("RecycleQuad", &G::RecycleQuad)
        .Method("ChangeSlowTime", &G::ChangeSlowTime)
        .Method("AnimShowMainMenu", &G::AnimShowMainMenu)
        .Method("ClickPropBt", &G::ClickPropBt)
        .Method("UnActivePnlProp", &G::UnActivePnlProp)
        .Method("DoneProp", &G::DoneProp);
}
