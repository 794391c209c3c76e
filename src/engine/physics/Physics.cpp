/*
 * Static front to the current physics world. Each call looks the world up afresh through World,
 * which logs when there is none, and then forwards to it or returns a neutral result such as
 * false, 0 or an empty string.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

namespace {
// The caller's name goes into the message, as in "Physics::Raycast: there is no physics world".
// Callers must still test the result for null.
PhysicsWorld* World(const char* what) {
    PhysicsWorld* w = PhysicsWorld::Current();
    if (!w) log::Error(Str("Physics::", what, ": there is no physics world"));
    return w;
}
}  // namespace

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& out,
                      uint32_t layerMask, bool hitTriggers) {
    PhysicsWorld* w = World("Raycast");
    // Without a world this returns false and leaves out as it was, so read the hit only after
    // true.
    return w && w->Raycast(origin, direction, maxDistance, out, layerMask, hitTriggers);
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& center, float radius,
                                              uint32_t layerMask) {
    std::vector<Collider*> out;
    // Passing a vector third selects the overload below, which does the work.
    OverlapSphere(center, radius, out, layerMask);
    return out;
}

int Physics::OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& out,
                           uint32_t layerMask) {
    // Cleared before the world lookup, so a reused vector holds no old hits even when the call
    // fails.
    out.clear();
    PhysicsWorld* w = World("OverlapSphere");
    return w ? w->OverlapSphere(center, radius, out, layerMask) : 0;
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (PhysicsWorld* w = World("IgnoreLayerCollision"))
        w->IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    PhysicsWorld* w = World("GetIgnoreLayerCollision");
    return w && w->GetIgnoreLayerCollision(layerA, layerB);
}

std::string Physics::LayerToName(int layer) {
    PhysicsWorld* w = World("LayerToName");
    return w ? w->LayerName(layer) : std::string();
}

int Physics::NameToLayer(const std::string& name) {
    PhysicsWorld* w = World("NameToLayer");
    // -1 marks failure because 0 is a usable layer index; test for it before shifting by the
    // result.
    return w ? w->LayerFromName(name) : -1;
}

uint32_t Physics::GetMask(std::initializer_list<const char*> layerNames) {
    PhysicsWorld* w = World("GetMask");
    if (!w) return 0;
    uint32_t mask = 0;
    for (const char* name : layerNames) {
        int layer = w->LayerFromName(name);
        // An unknown name is logged and skipped, and the rest still count. Layers 2 and 5 give 4 |
        // 32 = 36. The shift needs indices below 32.
        if (layer < 0)
            log::Error(Str("Physics::GetMask: no layer is named \"", name, "\""));
        else
            mask |= 1u << layer;
    }
    return mask;
}

Vec3 Physics::Gravity() {
    PhysicsWorld* w = World("Gravity");
    return w ? w->Gravity() : Vec3{};
}

void Physics::SetGravity(const Vec3& gravity) {
    if (PhysicsWorld* w = World("SetGravity")) w->SetGravity(gravity);
}

}  // namespace eng
