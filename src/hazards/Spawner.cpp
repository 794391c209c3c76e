/*
 * Drops randomly picked copies of its templates one by one from a routine. Spawn starts the
 * routine and keeps its handle; ResetSpawn needs that handle and `_ListSpawn` to undo a launch, so
 * it belongs between two launches.
 */
#include "hazards/Spawner.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"

void Spawner::Spawn() {
    if (_PrefabsSpawner.empty()) {
        eng::log::Error(eng::Str("spawner ", node()->Name(), ": no body to drop"));
        return;
    }
    _DoSpwawn = StartRoutine(DoSpawn());
}

void Spawner::ResetSpawn() {
    if (_DoSpwawn) StopRoutine(_DoSpwawn);
    _DoSpwawn = {};
    // Without this every replay would add `_amount` bodies that stay for good.
    eng::Engine& engine = eng::Engine::Get();
    // A body that is already gone leaves an empty reference, which is skipped.
    for (eng::Ref<eng::Node>& body : _ListSpawn)
        if (body) engine.Destroy(body.get());
    _ListSpawn.clear();
}

eng::Routine Spawner::DoSpawn() {
    eng::Engine& engine = eng::Engine::Get();
    for (int i = 0; i < _amount; ++i) {
        // The index relies on the integer Range leaving out its upper end: three templates give 0
        // to 2.
        int pick = engine.random.Range(0, int(_PrefabsSpawner.size()));
        eng::Vec3 at = node()->Position();
        at.x += engine.random.Range(-_zone.x / 2, _zone.x / 2);
        at.y += engine.random.Range(-_zone.y / 2, _zone.y / 2);
        at.z = 0;  // bodies fall in the plane of the track, wherever the spawner stands
        float angle = float(engine.random.Range(0, 360));
        // An empty template slot drops nothing but still uses up one of `_amount` and its pause.
        if (eng::Rigidbody* templ = _PrefabsSpawner[pick].get()) {
            eng::Node* copy =
                engine.Instantiate(templ->node(), at, eng::Quat::Euler(0, 0, angle), nullptr);
            copy->SetParent(node(), true);
            _ListSpawn.push_back(copy);
            if (auto* body = copy->GetComponent<eng::Rigidbody>()) {
                float speed = engine.random.Range(_minStartSpeed, _maxStartSpeed);
                // VelocityChange ignores mass, so heavy and light bodies start equally fast.
                body->AddForce({0, -speed, 0}, eng::ForceMode::VelocityChange);
            }
        }
        co_await eng::WaitSeconds(engine.random.Range(_minDelay, _maxDelay));
    }
}
