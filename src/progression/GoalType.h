// Mission goals, stored in the profile by name ("Score", "Bones", ...) and read by the ledger,
// the body parts and the vehicle.
#pragma once

#include <iterator>
#include <string_view>

enum class GoalType : int {
    Score = 0,
    Bones = 1,
    Flips = 2,
    Air = 3,
    VehicleParts = 4,
    ScoreWithoutVehicle = 5,
    Velocity = 6,
};

inline constexpr const char* kGoalTypeNames[] = {
    "Score", "Bones", "Flips", "Air", "VehicleParts", "ScoreWithoutVehicle", "Velocity"};

/// The goal spelled `name` exactly; false (out untouched) for any other text.
inline bool GoalTypeFromName(std::string_view name, GoalType& out) {
    for (int i = 0; i < int(std::size(kGoalTypeNames)); ++i) {
        if (name == kGoalTypeNames[i]) {
            out = GoalType(i);
            return true;
        }
    }
    return false;
}

inline const char* GoalTypeName(GoalType type) {
    int i = int(type);
    return i >= 0 && i < int(std::size(kGoalTypeNames)) ? kGoalTypeNames[i] : "";
}
