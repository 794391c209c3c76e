// Scroll views: a clipped window (viewSize, centred on the node) onto a content node that the
// pointer drags along one or both axes, with inertia after release, content held within the
// window, ResetPosition back to the start, and a spring used by centre-on-child. Motion runs
// on real time, so lists scroll while the game is paused. The input router drives the drags;
// the view needs a raycast-target graphic (a background picture, even a transparent one) under
// the content so that presses between entries start drags too.
#pragma once

#include <iterator>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/render/Graphic.h"

namespace eng {

class ScrollView : public DrawGroup {
  public:
    enum class Movement : uint8_t { Horizontal = 0, Vertical = 1, Both = 2 };

    /// Size of the window in interface units, centred on the node.
    Vec2 viewSize{600, 400};
    Movement movement = Movement::Vertical;
    /// The scrolled node, a child of this one; none uses the first child.
    Ref<Node> content;
    bool inertia = true;
    /// Share of the glide speed kept after one second, 0..1.
    float decelerationRate = 0.135f;
    /// Hide content outside the window.
    bool clip = true;
    /// Keep the content covering the window (a short list stays at its start).
    bool restrictWithin = true;
    /// Distance in interface units a press must travel before it becomes a drag.
    float dragThreshold = 12;

    /// Sent when a drag ends (centre-on-child snaps then).
    Event<> onDragFinished;

    /// Puts the content back at its start (top for vertical lists, left for horizontal ones)
    /// and stops any motion.
    void ResetPosition();
    /// Glides the content to a local position (this node's space) with an exponential spring of
    /// this strength (per second); a new drag cancels it.
    void SpringTo(const Vec3& contentPosition, float strength);
    bool IsSpringing() const { return springing_; }
    bool IsDragging() const { return dragging_; }
    Vec2 Velocity() const { return velocity_; }

    /// Drag hooks (the input router): world points of the interface camera.
    void BeginDrag(Vec2 worldPoint);
    void Drag(Vec2 worldPoint);
    void EndDrag();

    Node* Content() const;
    /// Bounds of the content's graphics in the content's own units.
    bool ContentBounds(Rect2& out) const;
    /// The content position the restriction allows nearest to `p` (this node's space).
    Vec3 Restricted(const Vec3& p) const;

    bool GroupClip(Rect2& out) const override;
    void Update() override;
    void OnDisable() override;

  private:
    Vec2 ToLocal(Vec2 world) const;
    Vec3 Constrain(const Vec3& delta) const;

    bool dragging_ = false;
    bool springing_ = false;
    float springStrength_ = 10;
    Vec3 springTarget_;
    Vec2 lastLocal_;
    Vec2 frameDelta_;
    Vec2 velocity_;
    float sinceMove_ = 0;
};

inline constexpr const char* kMovementNames[] = {"horizontal", "vertical", "both"};
template <>
struct FieldCodec<ScrollView::Movement>
    : NamedEnumCodec<ScrollView::Movement, kMovementNames, std::size(kMovementNames)> {};

}  // namespace eng
