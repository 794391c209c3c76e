#include "progression/ProgressionComponents.h"

#include "engine/core/Registry.h"
#include "progression/MissionSet.h"

void RegisterProgressionComponents() {
    eng::Register<MissionSet>("MissionSet").Field("_MissionType", &MissionSet::_MissionType);
}
