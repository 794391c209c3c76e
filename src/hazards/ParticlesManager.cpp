/*
 * Keeps a static table from lower-case node names to impact effects, filled when a manager awakes
 * and searched by Get. Both sides go through LowerInto, so a lookup matches in any case.
 */
#include "hazards/ParticlesManager.h"

#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "hazards/ParticleElement.h"

ParticlesManager* ParticlesManager::_instance = nullptr;
std::map<std::string, eng::Ref<ParticleElement>> ParticlesManager::_elements;

namespace {
void LowerInto(const std::string& text, std::string& out) {
    out.assign(text);
    // The cast matters because tolower is undefined for negative char values other than EOF.
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
}
}  // namespace

void ParticlesManager::Awake() {
    if (!_instance) _instance = this;
    // The table is static and outlives its manager, so entries from an earlier one are dropped
    // first.
    _elements.clear();
    for (ParticleElement* element : node()->GetComponentsInChildren<ParticleElement>()) {
        std::string key;
        LowerInto(element->name(), key);
        if (_elements.count(key))
            eng::log::Error(eng::Str("particle effect \"", element->name(),
                                     "\" is registered twice; the later one is used"));
        _elements[key] = element;
    }
}

void ParticlesManager::OnDestroy() {
    // A second manager leaves _instance with the first, so its own end must not clear the pointer.
    if (_instance == this) _instance = nullptr;
}

ParticleElement* ParticlesManager::Get(const std::string& particleName) {
    // Impacts ask in every physics step: reuse one key buffer (main thread only).
    static std::string key;
    LowerInto(particleName, key);
    auto it = _elements.find(key);
    return it == _elements.end() ? nullptr : it->second.get();
}

void ParticlesManager::StopAllEffect() {
    for (auto& [name, element] : _elements)
        if (element) element->StopEffect();
}
