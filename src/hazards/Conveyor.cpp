#include "hazards/Conveyor.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

void Conveyor::OnCollisionStay(const eng::Collision& collision) {
    if (!collision.rigidbody) return;
    collision.rigidbody->SetVelocity(_Dir * (_Force * eng::Engine::Get().time.DeltaTime()));
}
