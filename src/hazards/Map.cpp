#include "hazards/Map.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "run/Prop.h"
#include "run/PropHolder.h"

void Map::Awake() {
    // A copy arrives with the template's lists copied into it; the live ones are rebuilt here.
    PropPlaceholders.clear();
    _AllProp.clear();
    for (size_t i = 0; i < node()->ChildCount(); ++i)
        if (Prop* prop = node()->Child(i)->GetComponent<Prop>()) _AllProp.push_back(prop);
}

const std::vector<eng::Ref<PropHolder>>& Map::PropPlace() {
    for (size_t i = 0; i < node()->ChildCount(); ++i)
        if (PropHolder* place = node()->Child(i)->GetComponent<PropHolder>())
            PropPlaceholders.push_back(place);
    return PropPlaceholders;
}

void Map::Spawner() {}

void Map::MapReset() {
    eng::Engine& engine = eng::Engine::Get();
    for (eng::Ref<Prop>& prop : _AllProp)
        if (prop) engine.Destroy(prop->node());
    _AllProp.clear();
    if (_ListTranForm.size() < _PropPrefabs.size())
        eng::log::Error(eng::Str("map ", ID, ": ", _PropPrefabs.size(), " prop templates but ",
                                 _ListTranForm.size(), " placements; the rest are skipped"));
    for (size_t i = 0; i < _PropPrefabs.size() && i < _ListTranForm.size(); ++i) {
        if (!_PropPrefabs[i] || !_ListTranForm[i]) continue;
        eng::Node* copy = engine.Instantiate(_PropPrefabs[i]->node());
        copy->SetParent(node(), true);
        copy->SetLocalPosition(_ListTranForm[i]->LocalPosition());
        copy->SetLocalEulerAngles(_ListTranForm[i]->LocalEulerAngles());
        if (Prop* prop = copy->GetComponent<Prop>()) _AllProp.push_back(prop);
    }
}
