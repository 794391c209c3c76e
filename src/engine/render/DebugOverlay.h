// The debug overlay (F1 in the window): world shapes that a provider hands over each frame
// (collider outlines, joints, contact points) drawn through the main camera, and a text panel
// with the frame time, the physics step time and the provider's own lines. The physics module
// (or the game) installs the provider; the overlay knows nothing of physics.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class RenderBackend;
struct CameraView;

namespace debug {

struct Segment {
    Vec2 a, b;  ///< world units
    Color color{0.2f, 1.0f, 0.4f, 1};
};
struct Circle {
    Vec2 center;   ///< world units
    float radius;  ///< world units
    Color color{0.2f, 1.0f, 0.4f, 1};
};
struct Point {
    Vec2 position;  ///< world units
    Color color{1.0f, 0.3f, 0.2f, 1};
};

/// What a provider fills each frame the overlay is shown.
struct DrawList {
    std::vector<Segment> segments;   ///< collider edges, joint links, contact normals
    std::vector<Circle> circles;     ///< sphere and capsule ends
    std::vector<Point> points;       ///< joint pivots, contact points
    double physicsStepMs = -1;       ///< last physics step, milliseconds (-1: not known)
    std::vector<std::string> lines;  ///< extra text lines (body counts, sleeping bodies)
    void Clear() {
        segments.clear();
        circles.clear();
        points.clear();
        lines.clear();
        physicsStepMs = -1;
    }
};

using Provider = std::function<void(DrawList&)>;

/// Installs the source of world shapes (empty function removes it).
void SetProvider(Provider provider);
void SetVisible(bool visible);
bool Visible();
void Toggle();
/// The window loop reports each frame: the time spent on it and the time since the previous
/// frame began, milliseconds.
void ReportFrameTime(double workMs, double intervalMs);
double FrameTimeMs();

/// Draws the overlay (renderer internal). `world` is the main camera's view, or nullptr.
void DrawOverlay(RenderBackend& backend, const CameraView* world);
/// The list the provider filled for the last drawn overlay (tests).
const DrawList& LastList();

}  // namespace debug
}  // namespace eng
