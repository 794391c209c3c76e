/*
 * Keeps a list of enabled cameras and turns each one's settings into a CameraView for a given
 * screen size. OnEnable and OnDisable maintain the list, and the static lookups filter it and
 * order it by depth. View does the projection arithmetic, and the point conversions build a fresh
 * view on each call, so they follow the current screen size and node transform.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"

namespace eng {

namespace {
// The pointers are not owned and stand in enable order. A camera must leave through OnDisable
// before it is destroyed, or the lookups would read a dead object.
std::vector<Camera*>& EnabledCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

void Camera::OnEnable() {
    auto& all = EnabledCameras();
    if (std::find(all.begin(), all.end(), this) == all.end()) all.push_back(this);
}

void Camera::OnDisable() {
    // A camera enabled again goes to the end of the list, so it then draws after others of equal
    // depth.
    std::erase(EnabledCameras(), this);
}

void Camera::CollectInDrawOrder(std::vector<Camera*>& out) {
    out.clear();
    for (Camera* c : EnabledCameras())
        if (c->IsAlive() && c->IsActiveAndEnabled()) out.push_back(c);
    // The sort must be stable, because equal depths rely on the enable order of the list.
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
}

std::vector<Camera*> Camera::AllInDrawOrder() {
    std::vector<Camera*> out;
    CollectInDrawOrder(out);
    return out;
}

Camera* Camera::Main() {
    // The marked camera that draws first, else the first world camera; ties keep enable order.
    Camera *marked = nullptr, *first = nullptr;
    for (Camera* c : EnabledCameras()) {
        if (!c->IsAlive() || !c->IsActiveAndEnabled()) continue;
        // The strict comparison keeps the camera enabled earlier on a tie. A marked camera wins
        // even if an unmarked one has a lower depth.
        if (c->main && (!marked || c->depth < marked->depth)) marked = c;
        if (!c->IsInterface() && (!first || c->depth < first->depth)) first = c;
    }
    return marked ? marked : first;
}

Camera* Camera::InterfaceFor(int layer) {
    for (Camera* c : AllInDrawOrder())
        if (c->IsInterface() && c->cullingMask.Has(layer)) return c;
    return nullptr;
}

float Camera::InterfaceScale(int w, int h) const {
    if (!IsInterface() || w <= 0 || h <= 0) return 1.0f;
    float sw = float(w) / referenceResolution.x, sh = float(h) / referenceResolution.y;
    // The smaller ratio fits both axes. With a 1920 x 1080 reference in a 3840 x 1080 window the
    // ratios are 2 and 1, so the scale is 1 and the extra width is spare room.
    if (scaleMode == ScaleMode::Expand) return std::min(sw, sh);
    // A logarithmic blend keeps the scale symmetric between wide and tall windows.
    float m = mathf::Clamp01(matchWidthOrHeight);
    // Ratios of 2 and 0.5 at m = 0.5 blend to 1, where a plain average would give 1.25.
    return std::exp2(std::log2(sw) * (1 - m) + std::log2(sh) * m);
}

CameraView Camera::View(int w, int h) const {
    CameraView v;
    w = std::max(1, w);
    h = std::max(1, h);
    v.position = node()->Position();
    v.inverseRotation = node()->Rotation().Inverse();
    v.width = float(w);
    v.height = float(h);
    v.nearClip = nearClipPlane;
    v.farClip = farClipPlane;
    v.interface = IsInterface();
    v.orthographic = orthographic || v.interface;
    if (v.orthographic) {
        // An interface camera's height follows from its scale: 720 pixels at scale 2/3 show 1080
        // units. A world camera with orthographicSize 8 gets 720 / 16 = 45 pixels per unit. The
        // lower bound keeps the division below from hitting zero.
        float halfHeight = v.interface ? float(h) / InterfaceScale(w, h) * 0.5f
                                       : std::max(1e-4f, orthographicSize);
        v.pixelsPerUnit = float(h) / (2.0f * halfHeight);
        float halfWidth = float(w) / v.pixelsPerUnit * 0.5f;
        v.worldRect = {{v.position.x - halfWidth, v.position.y - halfHeight},
                       {v.position.x + halfWidth, v.position.y + halfHeight}};
    } else {
        // The clamp keeps the tangent away from 0 and from its pole at 90 degrees. A 90 degree
        // view of 720 pixels has a focal length of 360.
        float fov = mathf::Clamp(fieldOfView, 1.0f, 179.0f) * kDeg2Rad;
        v.focal = float(h) * 0.5f / std::tan(fov * 0.5f);
    }
    return v;
}

CameraView Camera::View() const {
    return View(screen::Width(), screen::Height());
}

Vec2 Camera::ViewSize() const {
    CameraView v = View();
    return v.worldRect.Size();
}

Vec2 Camera::WorldToScreenPoint(const Vec3& world) const {
    Vec2 s;
    View().Project(world, s);
    return s;
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screenPt, float worldZ) const {
    return View().Unproject(screenPt, worldZ);
}

Vec3 CameraView::Unproject(Vec2 s, float worldZ) const {
    Quat rot = inverseRotation.Inverse();
    if (orthographic) {
        Vec3 local{(s.x - width * 0.5f) / pixelsPerUnit, (height * 0.5f - s.y) / pixelsPerUnit, 0};
        Vec3 p = position + rot * local;
        Vec3 fwd = rot * Vec3{0, 0, 1};
        // Slide along the view direction onto the plane.
        if (std::fabs(fwd.z) > 1e-6f) p += fwd * ((worldZ - p.z) / fwd.z);
        return p;
    }
    // The ray is scaled to depth 1, with y flipped because screen y runs down. At focal 360, a
    // pixel 36 right of centre gives x = 0.1; from z = -10 to the plane z = 0, t is 10 and the
    // point lies 1 unit right.
    Vec3 dir = rot * Vec3{(s.x - width * 0.5f) / focal, (height * 0.5f - s.y) / focal, 1};
    // A ray parallel to the plane does not meet it, so the camera position stands in.
    if (std::fabs(dir.z) < 1e-6f) return position;
    float t = (worldZ - position.z) / dir.z;
    return position + dir * t;
}

}  // namespace eng
