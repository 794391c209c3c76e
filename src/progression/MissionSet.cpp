#include "progression/MissionSet.h"

#include "engine/core/Log.h"
#include "profile/Func.h"

MissionSet* MissionSet::_instance = nullptr;

void MissionSet::Awake() {
    _instance = this;
    if (!Func::_instance) return;
    std::string name = Func::_instance->MissionSaveName();
    // A name that matches no goal leaves the goal at Score.
    if (!name.empty() && !GoalTypeFromName(name, _MissionType))
        eng::log::Info(eng::Str("mission: unknown goal \"", name, "\", counting Score"));
}

void MissionSet::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}
