// MissionSet: the mission controller, once per game scene. The player always has one mission,
// drawn from a fixed table of candidates and kept in the profile: its goal is read by the ledger,
// the body parts and the vehicle; a banner shows it when a run is set up, the end panel fills its
// bar after each run, and a completed mission is collected (and its reward doubled after a
// video) before the next one is drawn.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "progression/GoalType.h"
#include "progression/MissionListCon.h"

namespace eng {
class Image;
class Label;
class Random;
class TweenScale;
}  // namespace eng

class MissionSet : public eng::Component {
  public:
    static MissionSet* _instance;

    // [SECTION] fields, in declaration order
    /// Mission text of the mission panel (beside the end panel, whose bar `_ImgFill` is).
    eng::Ref<eng::Label> _TxtMission;
    /// Progress "/" target, in the end panel.
    eng::Ref<eng::Label> _TxtCount;
    /// Reward in coins.
    eng::Ref<eng::Label> _TxtRewardCoin;
    /// Mission text and progress of the start banner.
    eng::Ref<eng::Label> _TxtMissionStartGame;
    eng::Ref<eng::Label> _TxtCountStartGame;
    /// Progress bars (fill 0..1, over-full allowed) of the end panel and of the start banner.
    eng::Ref<eng::Image> _ImgFill;
    eng::Ref<eng::Image> _ImgFillStart;
    /// Doubling and receive buttons.
    eng::Ref<eng::Node> BtnX2CoinCompleteMission;
    eng::Ref<eng::Node> BtnReceive;
    /// The amount doubling adds.
    eng::Ref<eng::Label> _TxtX2Coin;
    /// Shows (forward) and hides (reverse) the start banner.
    eng::Ref<eng::TweenScale> _PnlMissionStart;
    /// Coin icon the mission's flying coins start from.
    eng::Ref<eng::Image> _SpriteCoin;
    /// The current goal (working copy of the profile's MissionSaveName).
    GoalType _MissionType = GoalType::Score;

    // [SECTION] operations
    /// Brings the start banner in, fills its bar to the progress and takes it away 1 s later.
    void StartFillRun();
    /// After the run's progress was added: fills the end panel's bar, resets a failed one-time
    /// mission, or shows the receive button of a completed one.
    void SetEndMission();
    /// Pays a completed mission's reward, raises the next reward by 10 and draws a new mission
    /// 1 s later; offers to double the reward just paid.
    void Receive();
    /// Rewarded video that pays the reward just received once more.
    void ClickX2Coin();
    /// Rebuilds the mission texts in the current language.
    void SetTextLanguagleMission();
    /// Draws a mission (never a vehicle mission while at most one vehicle is owned) and stores it.
    void CreateNewMission();
    /// Writes the mission sentence into both mission labels and progress/target into _TxtCount.
    void SetTxtMission(GoalType type, float CountNow, float EndCount);

    /// The 21 candidates in table order, each target drawn once from `random`.
    static std::vector<MissionListCon> Candidates(eng::Random& random);
    /// Numbers as the mission texts write them: whole values without decimals, others unrounded.
    static std::string Number(float value);

    void Awake() override;
    void OnDestroy() override;

  private:
    /// The profile's goal name into _MissionType (no match: unchanged, logged).
    void ReadGoal();
    eng::Routine StartBanner();
    eng::Routine EndFill();
    /// Shows progress, target and reward and moves `bar` to progress / target in 25 steps.
    eng::Routine Fill(eng::Ref<eng::Image> bar, eng::Ref<eng::Label> count);
    eng::Routine NewMissionLater();

    eng::RoutineHandle fillRoutine_;
    eng::RoutineHandle bannerRoutine_;
};
