// ParticlesManager: the registry of the scene's impact effects. At creation it registers every
// active ParticleElement below it under the lower-case name of its node; impacts then ask for
// an effect by name, in any case.
#pragma once

#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class ParticleElement;

class ParticlesManager : public eng::Component {
  public:
    static ParticlesManager* _instance;
    /// Effects by lower-case name; a destroyed effect reads as none.
    static std::map<std::string, eng::Ref<ParticleElement>> _elements;

    /// The effect registered under `particleName` (any case), or nullptr.
    static ParticleElement* Get(const std::string& particleName);
    /// Stops every registered effect (live particles finish their lives).
    static void StopAllEffect();

    void Awake() override;
    void OnDestroy() override;
};
