// MissionSet: the mission controller, once per game scene. This part of it holds the current
// mission goal, read from the profile at start-up, for the ledger, the body parts and the
// vehicle to consult; shows the mission banner with its progress bar when a run is set up; and
// fills the end panel's progress bar after each run.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "progression/GoalType.h"

namespace eng {
class Image;
class Label;
class TweenScale;
}  // namespace eng

class MissionSet : public eng::Component {
  public:
    static MissionSet* _instance;

    // [SECTION] fields, in declaration order
    /// Mission text of the end panel's mission area.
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

    /// Brings the start banner in, fills its bar to the progress and takes it away 1 s later.
    void StartFillRun();
    /// After the run's progress was added: fills the end panel's bar, resets a failed one-time
    /// mission, or shows the receive button of a completed one.
    void SetEndMission();

    void Awake() override;
    void OnDestroy() override;

  private:
    /// The profile holds a mission with a target.
    static bool HasMission();
    eng::Routine StartBanner();
    eng::Routine EndFill();
    /// Shows progress, target and reward and moves `bar` to progress / target in 25 steps.
    eng::Routine Fill(eng::Ref<eng::Image> bar, eng::Ref<eng::Label> count);

    eng::RoutineHandle fillRoutine_;
};
