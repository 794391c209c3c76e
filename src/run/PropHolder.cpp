#include "run/PropHolder.h"

#include "engine/core/Engine.h"
#include "run/GamePlayCTL.h"
#include "run/Prop.h"

void PropHolder::GetProp(Prop* prop) {
    _PropPrefabs = prop;
    Reset(false);
}

void PropHolder::Reset(bool IsDesTroy) {
    eng::Engine& engine = eng::Engine::Get();
    if (_PropCurrent) engine.Destroy(_PropCurrent->node());
    _PropCurrent = nullptr;
    if (_PropPrefabs && !IsDesTroy) {
        // Places are direct children of the map, so their local position is where the prop
        // stands in the map's own frame; the copy is created there and then joins the map.
        eng::Node* copy = engine.Instantiate(_PropPrefabs->node(), node()->LocalPosition(),
                                             eng::Quat::Identity());
        copy->SetParent(node()->Parent(), true);
        _PropCurrent = copy->GetComponent<Prop>();
    }
    ShowMarker(!_PropCurrent);
}

void PropHolder::ShowMarker(bool show) {
    // The place's own children are its marker art; the prop itself stands beside them under
    // the map. A prop on the place is tapped itself, and the marker would peek out around it.
    for (size_t i = 0; i < node()->ChildCount(); ++i) node()->Child(i)->SetActive(show);
}

void PropHolder::OnPointerClick() {
    if (GamePlayCTL::_instance) GamePlayCTL::_instance->GetPosiSetProp(this);
}

void Prop::OnPointerClick() {
    GamePlayCTL* run = GamePlayCTL::_instance;
    if (!run || !run->_ButtonPropDone || !run->_ButtonPropDone->ActiveInHierarchy()) return;
    for (const auto& place : run->_PropHolder)
        if (place && place->_PropCurrent.get() == this) {
            run->GetPosiSetProp(place.get());
            return;
        }
}
