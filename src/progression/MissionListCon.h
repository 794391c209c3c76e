// MissionListCon: one mission candidate of the draw (goal, one-time or cumulative, target and,
// for bone missions of one body part, the part's kind).
#pragma once

#include <string>
#include <utility>

#include "progression/GoalType.h"

class MissionListCon {
  public:
    MissionListCon(GoalType type, bool oneTime, int endMissionCount, std::string nameBreak)
        : Type(type),
          IsOneTime(oneTime),
          EndMissionCount(endMissionCount),
          NameBreak(std::move(nameBreak)) {}

    GoalType Type;
    /// True: the target must be reached within one run.
    bool IsOneTime;
    int EndMissionCount;
    /// "Leg", "Arm", "Spine" or "Head" for a bone mission of one part; otherwise empty.
    std::string NameBreak;
};
