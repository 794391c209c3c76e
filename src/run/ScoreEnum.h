// Score categories of a run. The ledger keeps one running total per category; the reporting
// components compute the amounts.
#pragma once

enum class ScoreEnum : int {
    Regular = 0,       ///< damage from hits
    BoneBreak = 1,     ///< broken bones
    Dismembered = 2,   ///< torn limbs
    VehicleBreak = 3,  ///< vehicle parts broken off
    Air = 4,           ///< time in the air
    Flip = 5,          ///< full turns of the body
};

inline constexpr ScoreEnum kAllScoreEnums[] = {ScoreEnum::Regular,     ScoreEnum::BoneBreak,
                                               ScoreEnum::Dismembered, ScoreEnum::VehicleBreak,
                                               ScoreEnum::Air,         ScoreEnum::Flip};
