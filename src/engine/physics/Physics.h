// Physics queries and settings reachable from anywhere in game code: ray casts, sphere overlaps,
// the layer collision matrix and the value types the physics components share. Everything goes
// to the current PhysicsWorld; with no world the queries find nothing (and say so in the log).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class Collider;
class Rigidbody;

/// How AddForce and friends apply a vector. The values are the ones templates store.
enum class ForceMode : int {
    Force = 0,           ///< continuous force for one step: dv = F * step / mass (newtons)
    Impulse = 1,         ///< instantaneous impulse: dv = J / mass (newton seconds)
    VelocityChange = 2,  ///< instantaneous, mass ignored: dv = value (units per second)
    Acceleration = 5,    ///< continuous, mass ignored: dv = value * step (units per second^2)
};

/// Freeze flags of a rigid body (Rigidbody::Constraints), combined as a bitmask.
/// 48 = FreezeRotationX | FreezeRotationY: the plane's own rule, everything else free.
namespace RigidbodyConstraints {
enum : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};
}  // namespace RigidbodyConstraints

/// Axis-aligned box in world units.
struct Bounds {
    Vec3 center;
    Vec3 extents;  ///< half the size on each axis
    Vec3 Min() const { return center - extents; }
    Vec3 Max() const { return center + extents; }
    Vec3 Size() const { return extents * 2.0f; }
};

struct RaycastHit {
    Vec3 point;                      ///< world position of the hit
    Vec3 normal;                     ///< surface normal at the hit, unit length
    float distance = 0;              ///< from the ray origin, world units
    Collider* collider = nullptr;    ///< valid until the end of the frame
    Rigidbody* rigidbody = nullptr;  ///< the body the collider belongs to, or none
};

class Physics {
  public:
    static constexpr int kLayerCount = 32;
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    /// Closest hit of a ray (direction need not be unit length) within maxDistance on the layers
    /// of layerMask. Triggers are skipped unless hitTriggers is set.
    static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                        RaycastHit& out, uint32_t layerMask = kAllLayers, bool hitTriggers = false);
    /// Every enabled collider touching the sphere on the layers of layerMask, triggers included,
    /// in engine order (the order the colliders joined the world). Valid until the frame ends.
    static std::vector<Collider*> OverlapSphere(const Vec3& center, float radius,
                                                uint32_t layerMask = kAllLayers);
    /// The same into a caller's list (cleared first): no allocation once the list has grown.
    static int OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& out,
                             uint32_t layerMask = kAllLayers);

    /// The layer matrix: ignoring a pair separates its colliders at once (their contacts end
    /// with exit events at the next step; queries still see both).
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    /// Layer names from assets/settings/physics.json; "" for unnamed layers, -1 for unknown names.
    static std::string LayerToName(int layer);
    static int NameToLayer(const std::string& name);
    /// Mask of the named layers; unknown names are logged and left out.
    static uint32_t GetMask(std::initializer_list<const char*> layerNames);

    /// World gravity in units per second^2 (usually (0, -9.81, 0)).
    static Vec3 Gravity();
    static void SetGravity(const Vec3& gravity);
};

}  // namespace eng
