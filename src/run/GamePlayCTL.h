// GamePlayCTL: the run controller, once per game scene. This part of it keeps the score ledger
// (one running total per category and the run total), the end-of-run countdown the resting
// character asks for, the eject button switch and the showcase freeze.
#pragma once

#include <map>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "run/ScoreEnum.h"

class StickMan;

class GamePlayCTL : public eng::Component {
  public:
    static GamePlayCTL* _instance;

    /// The character of the current run, or none.
    eng::Ref<StickMan> _StickManCurrent;
    /// The gauge has been released: the run is launched.
    bool _isClick = false;
    /// The run is in motion (set at launch, cleared at set-up).
    bool _IsStartGame = false;
    /// Eject button, shown after a launch with a vehicle while the rider still holds on.
    eng::Ref<eng::Node> _ButtonEject;
    /// Run total over every category.
    int Score = 0;
    /// Running total of each category; one entry per category from start-up.
    std::map<ScoreEnum, int> AllScores;
    /// The end panel has been reached; end and cancel requests are ignored while set.
    bool _IsComplete = false;
    /// The running end countdown, if any.
    eng::RoutineHandle _CoroCountDown;
    /// The main-menu showcase is playing: no points, no sounds.
    bool _IsAnimMainMenuIsPlay = false;
    /// The last showcase freeze started.
    eng::RoutineHandle _CoroSlowTime;

    /// Adds points to a category and to the run total (ignored during the showcase).
    void AddScore(int amount, ScoreEnum type);
    /// The body came to rest: starts the 3 s countdown to the end of the run.
    void _End();
    /// The body moves again (or the run is reset): cancels a pending countdown.
    void StopEnd();
    /// Shows or hides the eject button.
    void EnableEject(bool enable);
    /// The showcase freeze: 0.25 s of game time later the time scale drops to 0.01.
    void ChangeSlowTime();

    void Awake() override;
    void OnDestroy() override;

  private:
    eng::Routine CountDown();
    eng::Routine SlowTime();
};
