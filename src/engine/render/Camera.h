// Cameras: a component that draws the layers of its culling mask, in depth order with the other
// cameras. Orthographic cameras show 2 x orthographicSize world units of height; perspective ones
// (the backdrop layers 30 and 31) a vertical field of view, so nearer quads move faster (parallax).
// A camera with a reference resolution is an interface camera: its units are virtual pixels and
// the whole reference rectangle always fits the window, whatever its shape.
#pragma once

#include <iterator>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Graphic.h"
#include "engine/render/RenderTypes.h"

namespace eng {

class Camera : public Component {
  public:
    enum class ClearFlags : uint8_t { SolidColor = 0, Nothing = 1 };
    enum class ScaleMode : uint8_t {
        Expand = 0,              ///< the reference rectangle always fits; extra room on one axis
        MatchWidthOrHeight = 1,  ///< blend of fitting the width (0) and the height (1)
    };

    bool orthographic = true;
    /// Half the view height, world units (the game's main camera uses 8).
    float orthographicSize = 5;
    /// Vertical field of view of a perspective camera, degrees.
    float fieldOfView = 60;
    float nearClipPlane = 0.3f;  ///< world units
    float farClipPlane = 1000;   ///< world units
    /// Order between cameras: lower depth draws first.
    float depth = 0;
    LayerMask cullingMask;
    ClearFlags clearFlags = ClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    /// Virtual resolution of an interface camera, e.g. [1920, 1080]; zero for world cameras.
    Vec2 referenceResolution{0, 0};
    ScaleMode scaleMode = ScaleMode::Expand;
    /// MatchWidthOrHeight only: 0 fits the width, 1 the height.
    float matchWidthOrHeight = 0.5f;
    /// The camera world taps are picked through (Camera::Main()).
    bool main = false;

    bool IsInterface() const { return referenceResolution.x > 0 && referenceResolution.y > 0; }
    /// Screen pixels per virtual pixel of an interface camera at this screen size.
    float InterfaceScale(int screenW, int screenH) const;
    /// This frame's projection for a screen size.
    CameraView View(int screenW, int screenH) const;
    /// Same, for the current screen size (engine/render/Renderer.h: screen).
    CameraView View() const;
    /// Visible width and height in world units at the current screen size (orthographic).
    Vec2 ViewSize() const;
    Vec2 WorldToScreenPoint(const Vec3& world) const;
    /// The world point under a screen pixel, on the plane z = worldZ.
    Vec3 ScreenToWorldPoint(Vec2 screen, float worldZ = 0) const;

    /// Enabled cameras in drawing order (depth, then the order they were enabled).
    static std::vector<Camera*> AllInDrawOrder();
    /// The same into `out` (kept by the caller, so a steady frame allocates nothing).
    static void CollectInDrawOrder(std::vector<Camera*>& out);
    /// The camera marked `main`, else the first enabled world camera in drawing order.
    static Camera* Main();
    /// The first enabled interface camera whose mask has this layer (nullptr when none).
    static Camera* InterfaceFor(int layer);

    void OnEnable() override;
    void OnDisable() override;
};

inline constexpr const char* kClearFlagNames[] = {"solidColor", "nothing"};
inline constexpr const char* kScaleModeNames[] = {"expand", "matchWidthOrHeight"};
template <>
struct FieldCodec<Camera::ClearFlags>
    : NamedEnumCodec<Camera::ClearFlags, kClearFlagNames, std::size(kClearFlagNames)> {};
template <>
struct FieldCodec<Camera::ScaleMode>
    : NamedEnumCodec<Camera::ScaleMode, kScaleModeNames, std::size(kScaleModeNames)> {};

}  // namespace eng
