// Components: the behaviour attached to nodes. The engine calls the virtual hooks at fixed
// moments of the frame; a hook left un-overridden costs nothing per frame (the component is
// dropped from that hook's list the first time the base version runs).
#pragma once

#include <atomic>
#include <concepts>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Node.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace eng {

struct Collision;  // engine/physics
class Collider;    // engine/physics

class Component : public Object {
  public:
    Component() = default;
    ~Component() override = default;

    Node* node() const { return node_; }
    const std::string& name() const { return node_->Name(); }
    template <typename T>
    T* GetComponent() const {
        return node_->GetComponent<T>();
    }
    template <typename T>
    T* GetComponentInParent() const {
        return node_->GetComponentInParent<T>();
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return node_->GetComponentInChildren<T>(includeInactive);
    }

    bool Enabled() const { return enabled_; }
    /// Disabling runs OnDisable and stops the per-frame hooks (routines keep running).
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return enabled_ && node_ && node_->ActiveInHierarchy(); }

    // [SECTION] lifecycle hooks, in the order the engine calls them
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() { skipHooks_ |= kFixedHook; }
    virtual void Update() { skipHooks_ |= kUpdateHook; }
    virtual void LateUpdate() { skipHooks_ |= kLateHook; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // [SECTION] physics callbacks, after each physics step
    // As with the frame hooks, the base versions mark themselves unheard the first time they
    // run, so the physics world stops following pairs nobody listens to. An override must not
    // call these base versions.
    virtual void OnCollisionEnter(const Collision&) { MarkUnheard(kHearEnter); }
    virtual void OnCollisionStay(const Collision&) { MarkUnheard(kHearStay); }
    virtual void OnCollisionExit(const Collision&) { MarkUnheard(kHearExit); }
    virtual void OnTriggerEnter(Collider*) { MarkUnheard(kHearTriggerEnter); }
    virtual void OnTriggerStay(Collider*) { MarkUnheard(kHearTriggerStay); }
    virtual void OnTriggerExit(Collider*) { MarkUnheard(kHearTriggerExit); }
    static constexpr uint8_t kHearEnter = 1, kHearStay = 2, kHearExit = 4, kHearTriggerEnter = 8,
                             kHearTriggerStay = 16, kHearTriggerExit = 32;
    /// The contact and trigger hooks (kHear* bits) this component may listen to: every hook
    /// its type overrides (see CreateAs), and any other whose base version has not yet run.
    uint8_t ContactHooks() const { return uint8_t(~unheard_ & 0x3f); }
    /// Moves whenever any node's hooks may have changed: a component added or destroyed, or a
    /// base hook run for the first time. Hook bits read while it stays put are still right.
    static uint64_t HooksVersion() { return hooksVersion_.load(std::memory_order_relaxed); }
    static void HooksChanged() { hooksVersion_.fetch_add(1, std::memory_order_relaxed); }
    /// The contact hooks that type T leaves to the base versions above (an override hidden
    /// from here counts as heard).
    template <typename T>
    static constexpr uint8_t InheritedContactHooks() {
        using Hit = void (Component::*)(const Collision&);
        using Touch = void (Component::*)(Collider*);
        uint8_t bits = 0;
        if constexpr (requires {
                          { &T::OnCollisionEnter } -> std::same_as<Hit>;
                      })
            bits |= kHearEnter;
        if constexpr (requires {
                          { &T::OnCollisionStay } -> std::same_as<Hit>;
                      })
            bits |= kHearStay;
        if constexpr (requires {
                          { &T::OnCollisionExit } -> std::same_as<Hit>;
                      })
            bits |= kHearExit;
        if constexpr (requires {
                          { &T::OnTriggerEnter } -> std::same_as<Touch>;
                      })
            bits |= kHearTriggerEnter;
        if constexpr (requires {
                          { &T::OnTriggerStay } -> std::same_as<Touch>;
                      })
            bits |= kHearTriggerStay;
        if constexpr (requires {
                          { &T::OnTriggerExit } -> std::same_as<Touch>;
                      })
            bits |= kHearTriggerExit;
        return bits;
    }
    /// A new T that is known from the start not to hear the hooks it does not override, so a
    /// pair of such components is never followed (the way to make components for a node).
    template <typename T, typename... Args>
    static std::unique_ptr<T> CreateAs(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        c->unheard_ = InheritedContactHooks<T>();
        return c;
    }
    /// A joint on this node broke; `force` is the measured force in newtons.
    virtual void OnJointBreak(float /*force*/) {}

    // [SECTION] pointer on this node's collider (world taps the interface did not take)
    virtual void OnPointerDown() {}
    virtual void OnPointerUp() {}
    virtual void OnPointerClick() {}

    // [SECTION] routines
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineHandle handle) const;

  private:
    friend class Node;
    friend class Engine;
    static constexpr uint8_t kUpdateHook = 1, kFixedHook = 2, kLateHook = 4;

    Node* node_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledCalled_ = false;  ///< OnEnable ran without a matching OnDisable
    bool started_ = false;
    bool startQueued_ = false;
    uint8_t skipHooks_ = 0;
    uint8_t unheard_ = 0;  ///< kHear* bits of contact hooks known not to be overridden
    int updateSlot_ = -1, fixedSlot_ = -1, lateSlot_ = -1;
    static inline std::atomic<uint64_t> hooksVersion_{0};

    void MarkUnheard(uint8_t bit) {
        if (unheard_ & bit) return;
        unheard_ |= bit;
        HooksChanged();
    }
};

}  // namespace eng
