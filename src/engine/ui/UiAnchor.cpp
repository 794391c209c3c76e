/*
 * Places a node at a point of its interface camera's visible rectangle, keeping its depth.
 */
#include "engine/ui/UiAnchor.h"

#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"

namespace eng {

void UiAnchor::Apply() {
    Node* n = node();
    int layer = 0;
    // The nearest non-zero layer, from the node upwards, picks the camera.
    for (Node* p = n; p && !layer; p = p->Parent()) layer = p->Layer();
    Camera* cam = Camera::InterfaceFor(layer);
    if (!cam) return;
    CameraView v = cam->View();
    Vec2 size = v.worldRect.Size();
    Vec2 at = v.worldRect.min + Vec2{size.x * side.x, size.y * side.y} + offset;
    Vec3 cur = n->Position();
    if (cur.x != at.x || cur.y != at.y) n->SetPosition({at.x, at.y, cur.z});
    if (stretch) {
        if (Image* img = n->GetComponent<Image>()) {
            Vec3 s = n->LossyScale();
            // Divided by the world scale: 1200 units at scale 2 need a size of 600.
            Vec2 want{s.x != 0 ? size.x / s.x : size.x, s.y != 0 ? size.y / s.y : size.y};
            img->size = want;
        }
    }
}

}  // namespace eng
