// Centre-on-child: on the content of a scroll view, it snaps the nearest active child to the
// window's centre when a drag ends, and CenterOn glides a given child there. Disable it to let
// the player scroll freely; a glide already started still finishes.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/ScrollView.h"

namespace eng {

class CenterOnChild : public Component {
  public:
    /// Strength of the glide, per second (higher is snappier).
    float springStrength = 10;
    /// Sent with the child being centred.
    Event<Node*> onCenter;

    /// Glides the content so that `child` (a child of this node) sits at the window's centre.
    void CenterOn(Node* child);
    /// Centres the active child nearest to the window's centre.
    void Recenter();
    Node* CenteredObject() const { return centered_.get(); }

    void OnEnable() override;
    void OnDisable() override;

  private:
    ScrollView* View() const;

    Ref<ScrollView> view_;
    Event<>::Id sub_ = 0;
    Ref<Node> centered_;
};

}  // namespace eng
