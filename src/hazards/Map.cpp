/*
 * Looks after the props, prop places and spawners that are direct children of the map root. Awake
 * lists the props already standing there, and MapReset later swaps the listed ones for fresh
 * copies of the templates.
 */
#include "hazards/Map.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "hazards/ArrowShotZone.h"
#include "hazards/Spawner.h"
#include "run/Prop.h"
#include "run/PropHolder.h"

void Map::Awake() {
    // A copy arrives with the template's lists copied into it; the live ones are rebuilt here.
    PropPlaceholders.clear();
    _AllProp.clear();
    // Props authored in the map must be listed, or the first reset would leave them standing
    // beside the new copies.
    for (size_t i = 0; i < node()->ChildCount(); ++i)
        if (Prop* prop = node()->Child(i)->GetComponent<Prop>()) _AllProp.push_back(prop);
}

const std::vector<eng::Ref<PropHolder>>& Map::PropPlace() {
    // A place listed twice would get two props standing on it after every reset.
    for (size_t i = 0; i < node()->ChildCount(); ++i)
        if (PropHolder* place = node()->Child(i)->GetComponent<PropHolder>())
            if (std::find(PropPlaceholders.begin(), PropPlaceholders.end(), place) ==
                PropPlaceholders.end())
                PropPlaceholders.push_back(place);
    return PropPlaceholders;
}

void Map::Spawner() {
    // The method hides the class of the same name inside Map, hence the leading colons on the
    // type.
    for (size_t i = 0; i < node()->ChildCount(); ++i)
        if (::Spawner* spawner = node()->Child(i)->GetComponent<::Spawner>()) spawner->Spawn();
}

void Map::MapReset() {
    eng::Engine& engine = eng::Engine::Get();
    for (eng::Ref<ArrowShotZone>& zone : _AllArrowShotZone)
        if (zone) zone->ResetArrowZone();
    for (eng::Ref<Prop>& prop : _AllProp)
        if (prop) engine.Destroy(prop->node());
    _AllProp.clear();
    if (_ListTranForm.size() < _PropPrefabs.size())
        eng::log::Error(eng::Str("map ", ID, ": ", _PropPrefabs.size(), " prop templates but ",
                                 _ListTranForm.size(), " placements; the rest are skipped"));
    // With 5 templates and 3 placements, copies 0 to 2 are made; an empty entry on either side
    // skips only that index.
    for (size_t i = 0; i < _PropPrefabs.size() && i < _ListTranForm.size(); ++i) {
        if (!_PropPrefabs[i] || !_ListTranForm[i]) continue;
        eng::Node* copy = engine.Instantiate(_PropPrefabs[i]->node());
        // The parent is set first because the position and angles written next are relative to the
        // map root.
        copy->SetParent(node(), true);
        copy->SetLocalPosition(_ListTranForm[i]->LocalPosition());
        copy->SetLocalEulerAngles(_ListTranForm[i]->LocalEulerAngles());
        if (Prop* prop = copy->GetComponent<Prop>()) _AllProp.push_back(prop);
    }
    for (size_t i = 0; i < node()->ChildCount(); ++i)
        if (::Spawner* spawner = node()->Child(i)->GetComponent<::Spawner>()) spawner->ResetSpawn();
}
