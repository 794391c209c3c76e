// The engine: owns the scene tree, the clock, the random generator and the frame loop.
// One Engine exists at a time (the game's, or a test's); game code reaches it with Engine::Get().
//
// Frame order (StepFrame): pending Start calls; per fixed step: FixedUpdate, physics step with
// its callbacks, fixed-step routines; Update; frame and timed routines; LateUpdate; render;
// end-of-frame routines; deferred destruction.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"

namespace eng {

/// Game and real clocks. Inside FixedUpdate and physics callbacks DeltaTime() is the step.
struct Time {
    double time = 0;          ///< game seconds since start (scaled)
    double unscaledTime = 0;  ///< real seconds since start
    double fixedTime = 0;     ///< game time of the last physics step
    float deltaTime = 0;      ///< game seconds of this frame
    float unscaledDeltaTime = 0;
    double fixedDeltaTime = 1.0 / 60.0;    ///< physics step, game seconds (usually 1/60)
    float timeScale = 1;                   ///< 0 pauses game time; 0.2 is slow motion
    float maximumDeltaTime = 1.0f / 3.0f;  ///< real frame time beyond this is dropped
    int64_t frameCount = 0;
    int64_t fixedStepCount = 0;
    bool inFixedStep = false;

    float DeltaTime() const { return inFixedStep ? float(fixedDeltaTime) : deltaTime; }
    double GameTime() const { return inFixedStep ? fixedTime : time; }
};

class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Get();
    static Engine* TryGet();

    Time time;
    Random random;

    // [SECTION] scene
    /// Invisible root of the live scene; nodes created without a parent go under it.
    Node* Root() const { return root_.get(); }
    /// Inactive holder of template originals (never updated, never awoken).
    Node* PrefabRoot() const { return prefabRoot_.get(); }
    Node* CreateNode(const std::string& name, Node* parent = nullptr);
    /// Copies `original` (a template or a live node) under `parent`: nodes, transforms and
    /// every registered component field; references inside the copy point into the copy.
    /// The copy's components receive Awake/OnEnable if it lands active.
    Node* Instantiate(const Node* original, Node* parent = nullptr,
                      bool worldPositionStays = false);
    /// Instantiate, then place the copy's root at a world position and rotation.
    Node* Instantiate(const Node* original, const Vec3& position, const Quat& rotation,
                      Node* parent = nullptr);
    /// Copies a tree under a template node without any lifecycle calls (template building).
    Node* CopyTree(const Node* original, Node* templateParent);
    /// Reads as none at once; torn down at the end of the frame (or after `delay` game seconds).
    void Destroy(Node* node, float delay = 0);
    void Destroy(Component* component);
    /// Tears down everything scheduled for destruction now (frame end does this too).
    void FlushDestroyed();

    // [SECTION] frame loop
    /// Advances one frame by `realSeconds` of wall time: the real loop and the test clock.
    void StepFrame(double realSeconds);
    /// Called once per physics step after FixedUpdate: the physics module steps the world and
    /// sends its callbacks here.
    void SetPhysicsStep(std::function<void(float dt)> step) { physicsStep_ = std::move(step); }
    void SetRender(std::function<void()> render) { render_ = std::move(render); }
    bool InFrameWalk() const { return walkDepth_ > 0; }

    // [SECTION] routines (used through Component)
    RoutineHandle StartRoutine(Component* owner, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopRoutines(Component* owner);
    bool IsRoutineRunning(RoutineHandle handle) const;
    size_t RoutineCount() const;
    /// Used by the wait awaiters.
    void ArmWait(RoutineState& state, WaitKind kind, double seconds,
                 std::function<bool()> predicate);

    // [SECTION] lifecycle plumbing (used by Node and Component)
    void OnComponentActivated(Component* c);
    void OnComponentDeactivated(Component* c);

  private:
    friend class Component;
    struct RoutineEntry;
    void RunStarts();
    void RunHook(std::vector<Component*>& list, uint8_t hook);
    void ResumeRoutines(WaitKind kind);
    void CompactRoutines();
    void RegisterHooks(Component* c);
    void UnregisterHooks(Component* c);
    void CompactListsIfIdle();
    void Register(std::vector<Component*>& list, int& slot, Component* c);
    void Unregister(std::vector<Component*>& list, int& slot);
    void CompactList(std::vector<Component*>& list, int Component::*slot);
    void TearDown(Node* node);
    void RunPendingDelayedDestroys();

    std::unique_ptr<Node> root_;
    std::unique_ptr<Node> prefabRoot_;
    std::vector<Component*> updateList_, fixedList_, lateList_, startQueue_;
    std::vector<Node*> pendingNodes_;  ///< destroyed, torn down at frame end
    std::vector<Component*> destroyComponents_;
    struct DelayedDestroy {
        Ref<Node> node;
        double at;
    };
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    uint64_t nextRoutineId_ = 0;
    uint64_t passCounter_ = 0;
    double accumulator_ = 0;
    int walkDepth_ = 0;
    bool listsDirty_ = false;
    std::function<void(float)> physicsStep_;
    std::function<void()> render_;
};

}  // namespace eng
