// Templates (maps, props, characters, scenes): parsed, built through the component registry,
// copied into the scene, given one frame, and destroyed.
#include "FuzzCommon.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Resources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GameRuntime& rt = fuzz::Runtime();
    auto json = eng::resources::ParseJson(fuzz::Text(data, size), "Props/Fuzz");
    if (!json) return 0;
    eng::Node* original = eng::resources::BuildTemplate(*json, "Props/Fuzz");
    if (!original) return 0;
    eng::Node* copy = rt.engine().Instantiate(original);
    rt.engine().StepFrame(1.0 / 60);
    if (copy) rt.engine().Destroy(copy);
    rt.engine().Destroy(original);
    rt.engine().StepFrame(0);
    return 0;
}
