// CameraFl: the main camera's follow. Each frame it glides toward its target with a critically
// damped spring and zooms out the farther the target runs ahead of the camera.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {
class Camera;
}

class CameraFl : public eng::Component {
  public:
    /// Node followed; none stops the follow (the camera stays where it is).
    eng::Ref<eng::Node> _Target;
    /// Follow switch: the follow runs only while it is set.
    bool _IsTargetFollow = true;
    /// Velocity state of the position smoothing, world units per second.
    eng::Vec3 _Velocity;
    /// Smoothed position of the current frame, world units.
    eng::Vec3 _newPosi;
    /// Smoothing time of both position and zoom, seconds.
    float _time = 1;
    /// Orthographic size aimed at in the current frame, world units.
    float _newOrtho = 0;
    /// Orthographic size with the target centred; SetTarGet makes it 8.
    float _originOrtho = 0;
    /// Zoom-out per unit of distance between target and camera.
    float _zoom = 0.1f;
    /// Velocity state of the zoom smoothing, world units per second.
    float _orthoVelocity = 0;

    /// The camera's orthographic size (half the view height, world units).
    float OrthoSize() const;
    void OrthoSize(float size);
    /// Follows `target`; a target jumps the camera to it at once (depth -10). None stops the
    /// follow and leaves position and zoom alone.
    void SetTarGet(eng::Node* target);

    /// The follow step (before routines, so a zoom routine of the frame has the last word).
    void Update() override;

  private:
    eng::Camera* Cam() const;
};

/// A critically damped spring toward `target` reaching it in about `smoothTime` seconds,
/// never overshooting. `velocity` carries over between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt);
eng::Vec3 SmoothDamp(const eng::Vec3& current, const eng::Vec3& target, eng::Vec3& velocity,
                     float smoothTime, float dt);
