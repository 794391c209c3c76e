// MissionSet: the mission controller, once per game scene. This part of it holds the current
// mission goal, read from the profile at start-up, for the ledger, the body parts and the
// vehicle to consult.
#pragma once

#include "engine/core/Component.h"
#include "progression/GoalType.h"

class MissionSet : public eng::Component {
  public:
    static MissionSet* _instance;

    /// The current goal (working copy of the profile's MissionSaveName).
    GoalType _MissionType = GoalType::Score;

    void Awake() override;
    void OnDestroy() override;
};
