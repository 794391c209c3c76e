#include "hazards/ArrowShotZone.h"

#include "engine/core/Engine.h"
#include "hazards/Arrow.h"
#include "ragdoll/StickManPart.h"

void ArrowShotZone::Start() {
    // The map's reset runs right after the map is built, before this Start: a zone it already
    // armed must not get a second volley on top.
    if (_AllArrow.empty()) CreateArrow();
}

void ArrowShotZone::CreateArrow() {
    if (!Collider) Collider = GetComponent<eng::Collider>();
    if (Collider) Collider->SetEnabled(true);
    if (!_ArrowPrefabs) return;
    eng::Engine& engine = eng::Engine::Get();
    eng::Vec3 centre = _TargetZone ? _TargetZone->Position() : node()->Position();
    for (int i = 1; i <= _ArrowCount; ++i) {
        eng::Node* n = Arrow::Pool().Spawn(_ArrowPrefabs->node(), {}, {}, node());
        float x = centre.x + engine.random.Range(-Zone.x / 2, Zone.x / 2);
        float y = centre.y + engine.random.Range(-Zone.y / 2, Zone.y / 2);
        n->SetLocalPosition({x, y, -15});
        n->SetLocalEulerAngles({0, 0, _ArrowAngle});
        _AllArrow.push_back(n->GetComponent<Arrow>());
    }
}

void ArrowShotZone::ResetArrowZone() {
    StopAllRoutines();
    for (auto& a : _AllArrow)
        if (a) a->RecycleArrow();
    _AllArrow.clear();
    CreateArrow();
}

void ArrowShotZone::OnTriggerEnter(eng::Collider* other) {
    if (!other->node()->GetComponent<StickManPart>()) return;
    if (Collider) Collider->SetEnabled(false);
    StartRoutine(Volley());
}

eng::Routine ArrowShotZone::Volley() {
    // Index, not iterator: a reset during the volley replaces the list.
    for (size_t i = 0; i < _AllArrow.size(); ++i) {
        if (!_AllArrow[i]) continue;
        _AllArrow[i]->Shot();
        co_await eng::WaitSeconds(_TimeDelayShot);
    }
}
