// GroundCheck: the base of every jointed physics part (body parts, vehicle parts, wheels). It
// keeps the joint links between parts as an undirected graph whose edges vanish when joints
// break, and answers whether a part, or anything still joined to it or resting under it,
// touches a `Ground`.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"

class GroundCheck : public eng::Component {
  public:
    /// One joint between two parts, shared by both ends.
    struct GdLink {
        /// Id counter shared by every link; ids run -1, -2, -3, ... in creation order. Never
        /// reset while the game runs (tests may set it back to 0 before building links).
        static int _lastId;
        int Id = 0;
        eng::Ref<eng::Joint> Joint;    ///< the joint of the owning part
        eng::Ref<GroundCheck> Parent;  ///< the part whose body the joint is attached to
        eng::Ref<GroundCheck> Child;   ///< the part that owns the joint

        GdLink(eng::Joint* joint, GroundCheck* parent, GroundCheck* child);
        /// True once the joint is gone (broken by physics or destroyed); never repaired.
        bool IsBroken() const { return !Joint; }
    };

    GroundCheck();

    /// Touching a ground object now.
    bool _TouchGround = false;
    /// The part this one most recently began touching (while not grounded); cleared whenever
    /// any contact of this part ends.
    eng::Ref<GroundCheck> _collider;
    /// Visited marks of the current search: part identities (>= 0) and link ids (< 0).
    std::vector<int> _CheckedIds;
    /// Links this part takes part in, as owner of the joint or as the part it is attached to.
    std::vector<std::shared_ptr<GdLink>> _links;

    /// Identity of this part in a search; never negative, so never a link id.
    int PartId() const { return partId_; }

    /// Whether this part or anything joined to it (or resting under it) touches the ground.
    bool CheckForGround();
    /// Depth-first search from `groundCheck`, marking parts and links in `checkids`.
    bool Check(GroundCheck* groundCheck, std::vector<int>& checkids);
    /// Makes a link for this part's joint if it is attached to another GroundCheck part.
    void RegisterLink();

    void Awake() override;
    void OnCollisionEnter(const eng::Collision& collision) override;
    void OnCollisionExit(const eng::Collision& collision) override;

    /// The component of type T on the other side of a contact: on the other collider's node,
    /// else on the node of the body that collider belongs to.
    template <typename T>
    static T* OnOther(const eng::Collision& collision);

  private:
    int partId_;
};

template <typename T>
T* GroundCheck::OnOther(const eng::Collision& collision) {
    if (collision.node)
        if (T* t = collision.node->GetComponent<T>()) return t;
    if (collision.rigidbody && collision.rigidbody->node() != collision.node)
        return collision.rigidbody->node()->GetComponent<T>();
    return nullptr;
}
