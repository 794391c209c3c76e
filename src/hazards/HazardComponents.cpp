#include "hazards/HazardComponents.h"

#include "engine/core/Registry.h"
#include "hazards/Ground.h"
#include "hazards/Map.h"
#include "hazards/ParticleElement.h"
#include "hazards/ParticlesManager.h"
#include "run/Prop.h"
#include "run/PropHolder.h"

void RegisterHazardComponents() {
    eng::Register<Ground>("Ground")
        .Field("_particleName", &Ground::_particleName)
        .Field("_minForceToParticle", &Ground::_minForceToParticle)
        .Field("_UseSpeedUp", &Ground::_UseSpeedUp)
        .Field("_force", &Ground::_force)
        .Field("frame", &Ground::frame)
        .Field("time", &Ground::time);

    eng::Register<ParticleElement>("ParticleElement")
        .Field("_particle", &ParticleElement::_particle)
        .Field("_transform", &ParticleElement::_transform)
        .Field("_origLifeTime", &ParticleElement::_origLifeTime)
        .Field("_origSpeed", &ParticleElement::_origSpeed)
        .Field("_origSize", &ParticleElement::_origSize)
        .Field("_count", &ParticleElement::_count)
        .Field("_lifeTime", &ParticleElement::_lifeTime)
        .Field("_speed", &ParticleElement::_speed)
        .Field("_size", &ParticleElement::_size)
        .Field("_emissionCount", &ParticleElement::_emissionCount)
        .Field("_maxStrength", &ParticleElement::_maxStrength)
        .Field("_affectCount", &ParticleElement::_affectCount)
        .Field("_affectLifeTime", &ParticleElement::_affectLifeTime)
        .Field("_affectSpeed", &ParticleElement::_affectSpeed)
        .Field("_affectSize", &ParticleElement::_affectSize)
        .Method("StopEffect", &ParticleElement::StopEffect);

    // The registry itself is static: nothing to author.
    eng::Register<ParticlesManager>("ParticlesManager");

    eng::Register<Map>("Map")
        .Field("ID", &Map::ID)
        .Field("PropPlaceholders", &Map::PropPlaceholders)
        .Field("_CameraPropPosi", &Map::_CameraPropPosi)
        .Field("_CameraPropOrthoSize", &Map::_CameraPropOrthoSize)
        .Field("_ZoonBornQuadBG", &Map::_ZoonBornQuadBG)
        .Field("_PropPrefabs", &Map::_PropPrefabs)
        .Field("_ListTranForm", &Map::_ListTranForm)
        .Field("_AllProp", &Map::_AllProp)
        .Field("_PosiCenterToCreateBG", &Map::_PosiCenterToCreateBG)
        .Method("Spawner", &Map::Spawner)
        .Method("MapReset", &Map::MapReset);
}
