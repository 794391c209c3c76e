/*
 * Drives the lifecycle of nodes, components and routines and advances them one frame at a time. An
 * activated component gets Awake and OnEnable at once, waits in startQueue_ for Start, and only
 * then enters the hook lists that StepFrame walks. Destruction has two phases: Destroy marks and
 * queues, FlushDestroyed later runs the callbacks and frees the memory. Callbacks may change these
 * lists in the middle of a walk, so removal leaves a null slot or a dead entry behind, and
 * compaction comes later.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/Log.h"

namespace eng {
namespace {
Engine* g_current = nullptr;
}

// One started routine. It is held by unique_ptr, so the pointer to state kept in the coroutine
// promise stays valid when routines_ grows. A running coroutine must not be destroyed, so stopping
// one only sets stopped; its frame goes once it suspends.
struct Engine::RoutineEntry {
    uint64_t id = 0;
    Component* owner = nullptr;
    // Tells whether the owner still exists; the raw pointer above serves as an identity to compare
    // with.
    Ref<Component> ownerRef;
    // The frame to destroy. The handle to resume is state.resume, which is overwritten at each
    // wait.
    Routine::Handle top;
    RoutineState state;
    bool running = false;
    bool stopped = false;
    bool dead = false;  ///< frame destroyed; entry removed at the next compaction
};

Engine::Engine() {
    if (g_current) log::Error("a second Engine was created while one is alive; the newest wins");
    g_current = this;
    root_ = std::make_unique<Node>("<scene>");
    // CreateNode copies these flags from the parent, so setting them here makes nodes created
    // under the root live.
    root_->inScene_ = true;
    root_->activeInHierarchy_ = true;
    prefabRoot_ = std::make_unique<Node>("<templates>");
    prefabRoot_->prefab_ = true;
}

Engine::~Engine() {
    // Teardown order: routines (their frames may hold references), then the scene, then templates.
    for (auto& r : routines_)
        if (!r->dead && r->top) r->top.destroy();
    routines_.clear();
    // Destroy only queues, so the children stay attached during this loop and are torn down last
    // to first by the flush.
    for (size_t i = root_->ChildCount(); i-- > 0;) Destroy(root_->Child(i));
    // Runs while root_ and g_current are still set, because OnDisable and OnDestroy may call back
    // into the engine.
    FlushDestroyed();
    root_.reset();
    prefabRoot_.reset();
    // If a newer Engine has taken over, its pointer must survive the end of this one.
    if (g_current == this) g_current = nullptr;
}

Engine& Engine::Get() {
    assert(g_current && "no Engine exists: create one before touching the scene");
    return *g_current;
}
Engine* Engine::TryGet() {
    return g_current;
}

// [SECTION] scene

Node* Engine::CreateNode(const std::string& name, Node* parent) {
    if (!parent) parent = root_.get();
    auto owned = std::make_unique<Node>(name);
    Node* n = owned.get();
    n->parent_ = parent;
    n->inScene_ = parent->inScene_;
    n->prefab_ = parent->prefab_;
    parent->children_.push_back(std::move(owned));
    // Comes last, so that the node is already linked to its parent with its flags set when its
    // active state is worked out.
    n->UpdateActiveInHierarchy(parent->activeInHierarchy_);
    return n;
}

// Marks the whole subtree dead now but queues only its top node. Null, already destroyed nodes and
// the two roots are ignored, so a second call does not queue a node twice.
void Engine::Destroy(Node* node, float delay) {
    if (!node || !node->IsAlive()) return;
    if (node == root_.get() || node == prefabRoot_.get()) return;
    if (delay > 0) {
        // The node stays alive until then: with time at 10 and a delay of 2.5 it is destroyed once
        // game time reaches 12.5. Pausing game time also pauses the delay.
        delayedDestroys_.push_back({node, time.time + delay});
        return;
    }
    Component::HooksChanged();
    std::vector<Node*> stack{node};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        n->MarkDestroyed();
        for (auto& c : n->components_) c->MarkDestroyed();
        for (auto& c : n->children_) stack.push_back(c.get());
    }
    node->destroyQueued_ = true;
    pendingNodes_.push_back(node);
}

void Engine::Destroy(Component* component) {
    if (!component || !component->IsAlive()) return;
    component->MarkDestroyed();
    Component::HooksChanged();
    destroyComponents_.push_back(component);
}

void Engine::RunPendingDelayedDestroys() {
    if (delayedDestroys_.empty()) return;
    std::vector<DelayedDestroy> due;
    std::erase_if(delayedDestroys_, [&](const DelayedDestroy& d) {
        // The node died earlier by another route, so the entry is dropped.
        if (!d.node) return true;
        if (time.time + 1e-9 >= d.at) {
            due.push_back(d);
            return true;
        }
        return false;
    });
    // Runs after erase_if is done with the list. If one due node lies inside another, the second
    // call finds it dead and returns.
    for (auto& d : due) Destroy(d.node.get());
}

void Engine::TearDown(Node* node) {
    // Deactivation first (OnDisable, routines stop), then OnDestroy children before parents.
    if (node->activeInHierarchy_) {
        node->activeSelf_ = false;
        node->UpdateActiveInHierarchy(false);
    }
    // Lists parents before children, so the reverse walk below gives children first. For A with
    // children B and C the stack yields A, C, B, and OnDestroy runs for B, C, A.
    std::vector<Node*> order;
    std::vector<Node*> stack{node};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        order.push_back(n);
        for (auto& c : n->children_) stack.push_back(c.get());
    }
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        for (auto& c : (*it)->components_) {
            StopRoutines(c.get());
            UnregisterHooks(c.get());
            // A component that never got Awake gets no OnDestroy either.
            if (c->awoken_) c->OnDestroy();
        }
    }
    // The queue holds raw pointers, so they must go before the nodes that own these components are
    // freed.
    std::erase_if(startQueue_, [&](Component* c) {
        return std::find(order.begin(), order.end(), c->node_) != order.end();
    });
    // Takes ownership from the parent; the reset then frees the subtree, after all its callbacks
    // have run.
    std::unique_ptr<Node> owned = node->DetachFromParent();
    owned.reset();
}

void Engine::FlushDestroyed() {
    // Destroy callbacks may destroy more; loop until quiet.
    while (!pendingNodes_.empty() || !destroyComponents_.empty()) {
        // Works on a swapped-out batch, so a callback that destroys more components fills the
        // member list and not the one being walked. The outer loop picks those up.
        std::vector<Component*> comps;
        comps.swap(destroyComponents_);
        for (Component* c : comps) {
            Node* n = c->node_;
            if (!n || n->destroyQueued_) continue;  // goes with its node
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->OnDisable();
            }
            StopRoutines(c);
            UnregisterHooks(c);
            if (c->awoken_) c->OnDestroy();
            std::erase(startQueue_, c);
            // Frees the component, so c must not be used after this.
            std::erase_if(n->components_,
                          [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
        std::vector<Node*> nodes;
        nodes.swap(pendingNodes_);
        // A node whose ancestor is also queued goes with the ancestor.
        for (Node* n : nodes) {
            bool ancestorQueued = false;
            for (Node* p = n->parent_; p; p = p->parent_)
                if (p->destroyQueued_) ancestorQueued = true;
            if (!ancestorQueued) TearDown(n);
        }
    }
    CompactListsIfIdle();
    CompactRoutines();
}

// [SECTION] lifecycle plumbing

void Engine::OnComponentActivated(Component* c) {
    if (!c->IsAlive()) return;
    Node* n = c->node_;
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
        if (!n->activeInHierarchy_) return;  // Awake may deactivate its own node
    }
    if (c->enabled_ && !c->enabledCalled_ && n->activeInHierarchy_ && c->IsAlive()) {
        c->enabledCalled_ = true;
        c->OnEnable();
        if (!c->enabledCalled_) return;  // OnEnable disabled it again
        // On the first activation RunStarts registers the hooks, after Start. A component that has
        // already started goes straight back into the lists.
        if (!c->started_) {
            if (!c->startQueued_) {
                c->startQueued_ = true;
                startQueue_.push_back(c);
            }
        } else {
            RegisterHooks(c);
        }
    }
}

// Used when the node goes inactive. Unlike SetEnabled(false), it also stops the component's
// routines.
void Engine::OnComponentDeactivated(Component* c) {
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
    }
    UnregisterHooks(c);
    StopRoutines(c);
}

void Engine::RegisterHooks(Component* c) {
    // Hooks whose base version already ran once stay off: the component does not use them.
    if (!(c->skipHooks_ & Component::kUpdateHook)) Register(updateList_, c->updateSlot_, c);
    if (!(c->skipHooks_ & Component::kFixedHook)) Register(fixedList_, c->fixedSlot_, c);
    if (!(c->skipHooks_ & Component::kLateHook)) Register(lateList_, c->lateSlot_, c);
}

void Engine::UnregisterHooks(Component* c) {
    Unregister(updateList_, c->updateSlot_);
    Unregister(fixedList_, c->fixedSlot_);
    Unregister(lateList_, c->lateSlot_);
}

void Engine::CompactListsIfIdle() {
    // Slots are only reclaimed when no hook walk holds indices into the lists.
    if (!listsDirty_ || walkDepth_ != 0) return;
    CompactList(updateList_, &Component::updateSlot_);
    CompactList(fixedList_, &Component::fixedSlot_);
    CompactList(lateList_, &Component::lateSlot_);
    listsDirty_ = false;
}

// slot is the component's index in this list, negative while it is not listed, which makes
// repeated registration harmless.
void Engine::Register(std::vector<Component*>& list, int& slot, Component* c) {
    if (slot >= 0) return;
    slot = int(list.size());
    list.push_back(c);
}

// Nulls the entry instead of erasing it, so indices held by a walk and the slots of other
// components stay correct.
void Engine::Unregister(std::vector<Component*>& list, int& slot) {
    if (slot < 0) return;
    list[size_t(slot)] = nullptr;
    slot = -1;
    listsDirty_ = true;
}

// Closes the gaps, keeps the order and rewrites the moved slots: [A, null, B] becomes [A, B], and
// B's slot changes from 2 to 1.
void Engine::CompactList(std::vector<Component*>& list, int Component::*slot) {
    size_t w = 0;
    for (size_t r = 0; r < list.size(); ++r) {
        if (!list[r]) continue;
        list[w] = list[r];
        list[w]->*slot = int(w);
        ++w;
    }
    list.resize(w);
}

// Start may activate further components; they land in the emptied queue and are started in the
// next round. After 16 rounds the rest waits for the next call, so an endless chain cannot hang
// the frame.
void Engine::RunStarts() {
    for (int guard = 0; !startQueue_.empty() && guard < 16; ++guard) {
        std::vector<Component*> batch;
        batch.swap(startQueue_);
        for (Component* c : batch) {
            // Cleared even if Start is skipped below, so that a component disabled in the meantime
            // can be queued again when it is next enabled.
            c->startQueued_ = false;
            if (!c->IsAlive() || !c->enabledCalled_ || c->started_) continue;
            // Set before the call: if Start disables and re-enables the component, it registers
            // its hooks instead of queueing for a second Start.
            c->started_ = true;
            c->Start();
            if (!c->enabledCalled_ || !c->IsAlive()) continue;
            RegisterHooks(c);
        }
    }
}

void Engine::RunHook(std::vector<Component*>& list, uint8_t hook) {
    ++walkDepth_;
    // The count is fixed up front, so components registered during the walk get their first call
    // in the next one. Indexing also survives a reallocation of the list.
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c || !c->IsAlive()) continue;
        switch (hook) {
            case Component::kUpdateHook:
                c->Update();
                break;
            case Component::kFixedHook:
                c->FixedUpdate();
                break;
            case Component::kLateHook:
                c->LateUpdate();
                break;
        }
        if (c->skipHooks_ & hook) {
            // The base hook ran: this component does not want it, drop it for good.
            int& slot = hook == Component::kUpdateHook  ? c->updateSlot_
                        : hook == Component::kFixedHook ? c->fixedSlot_
                                                        : c->lateSlot_;
            Unregister(list, slot);
        }
    }
    --walkDepth_;
    CompactListsIfIdle();
}

// [SECTION] frame loop

void Engine::StepFrame(double realSeconds) {
    if (realSeconds < 0) realSeconds = 0;
    ++time.frameCount;
    time.unscaledDeltaTime = float(realSeconds);
    time.unscaledTime += realSeconds;
    // Time scales are decimal settings (0.2, 0.01): read the float back as the decimal it was
    // meant to be so that slow motion does not drift against the physics step.
    double scale = std::round(double(time.timeScale) * 1e6) / 1e6;
    // The cap applies before the scale: a frame of 0.5 s with a limit of 1/3 s and a scale of 0.2
    // advances game time by about 0.067 s, while unscaledTime gains the full 0.5 s.
    double dt = std::min(realSeconds, double(time.maximumDeltaTime)) * scale;
    time.deltaTime = float(dt);
    time.time += dt;

    RunStarts();
    // As many physics steps as game time has accumulated; the epsilon absorbs float dust so
    // that 60 frames of 1/60 s always make 60 steps.
    while (time.fixedTime + time.fixedDeltaTime <= time.time + 1e-9) {
        // fixedTime trails game time and the remainder carries over. With a 1/60 s step, a 1/30 s
        // frame runs two steps, and a 1/120 s frame runs one every other frame.
        time.fixedTime += time.fixedDeltaTime;
        ++time.fixedStepCount;
        time.inFixedStep = true;
        RunHook(fixedList_, Component::kFixedHook);
        if (physicsStep_) physicsStep_(float(time.fixedDeltaTime));
        ResumeRoutines(WaitKind::FixedStep);
        time.inFixedStep = false;
        // Lets components activated during this step get Start before the next step, and outside
        // the fixed-step clock.
        RunStarts();
    }
    RunHook(updateList_, Component::kUpdateHook);
    ResumeRoutines(WaitKind::NextFrame);
    // Placed before LateUpdate, so nodes that fall due now are already skipped there and are freed
    // at the end of this same frame.
    RunPendingDelayedDestroys();
    RunHook(lateList_, Component::kLateHook);
    if (render_) render_();
    ResumeRoutines(WaitKind::EndOfFrame);
    FlushDestroyed();
}

// [SECTION] routines

RoutineHandle Component::StartRoutine(Routine routine) {
    return Engine::Get().StartRoutine(this, std::move(routine));
}
void Component::StopRoutine(RoutineHandle handle) {
    Engine::Get().StopRoutine(handle);
}
void Component::StopAllRoutines() {
    Engine::Get().StopRoutines(this);
}
bool Component::IsRoutineRunning(RoutineHandle handle) const {
    return Engine::Get().IsRoutineRunning(handle);
}

// Without an Engine or an active node only the flag changes; OnComponentActivated reads it when
// the node becomes active.
void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Engine* e = Engine::TryGet();
    if (!e || !node_ || !node_->ActiveInHierarchy()) return;
    if (enabled) {
        e->OnComponentActivated(this);
    } else if (enabledCalled_) {
        // Disabling a component stops its per-frame hooks but not its routines.
        enabledCalled_ = false;
        OnDisable();
        e->UnregisterHooks(this);
    }
}

void detail::WaitAwaiter::await_suspend(Routine::Handle h) {
    RoutineState* state = h.promise().state;
    assert(state && "a routine must be started with StartRoutine before it can wait");
    state->resume = h;
    Engine::Get().ArmWait(*state, kind, seconds, std::move(predicate));
}

void Engine::ArmWait(RoutineState& s, WaitKind kind, double seconds,
                     std::function<bool()> predicate) {
    s.wait = kind;
    // ResumeRoutines compares these two stamps, so a wait cannot be met by the pass or frame that
    // armed it.
    s.armedPass = passCounter_;
    s.armedFrame = time.frameCount;
    s.predicate = std::move(predicate);
    // Inside a fixed step GameTime() is the step's time, so the wait counts from there and not
    // from the frame's time.
    if (kind == WaitKind::GameSeconds) s.until = time.GameTime() + seconds;
    if (kind == WaitKind::RealSeconds) s.until = time.unscaledTime + seconds;
}

// Runs the routine up to its first wait before returning. The handle is valid even if the routine
// has already finished; an invalid routine or an inactive owner gives an empty one.
RoutineHandle Engine::StartRoutine(Component* owner, Routine routine) {
    if (!routine.Valid()) return {};
    if (!owner || !owner->IsAlive() || !owner->node_ || !owner->node_->ActiveInHierarchy()) {
        log::Error(Str("routine not started: node ", owner && owner->node_ ? owner->name() : "?",
                       " is inactive or destroyed"));
        return {};
    }
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = ++nextRoutineId_;
    entry->owner = owner;
    entry->ownerRef = owner;
    entry->top = routine.Release();
    // Must be linked before the first resume, because await_suspend reads the state from the
    // promise.
    entry->top.promise().state = &entry->state;
    entry->state.resume = entry->top;
    // The body may start more routines and reallocate routines_, but the entry itself does not
    // move.
    RoutineEntry* e = entry.get();
    routines_.push_back(std::move(entry));
    RoutineHandle handle{e->id};
    // While this is set, stop calls only flag the entry and CompactRoutines leaves the list alone.
    e->running = true;
    e->state.resume.resume();
    e->running = false;
    if (e->state.done || e->stopped) {
        e->top.destroy();
        e->dead = true;
    }
    return handle;
}

void Engine::ResumeRoutines(WaitKind kind) {
    ++passCounter_;
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry* e = routines_[i].get();
        if (e->dead) continue;
        if (!e->ownerRef) {
            e->stopped = true;
        }
        if (e->stopped) {
            if (!e->running) {
                e->top.destroy();
                e->dead = true;
            }
            continue;
        }
        RoutineState& s = e->state;
        bool due = false;
        if (kind == WaitKind::FixedStep || kind == WaitKind::EndOfFrame) {
            // A routine resumed in pass 7 that waits for the same kind again is stamped 7, and 7 <
            // 7 fails, so it cannot run twice in one pass.
            due = s.wait == kind && s.armedPass < passCounter_;
        } else if (time.frameCount > s.armedFrame) {
            // The NextFrame pass serves these waits, at the earliest one frame after arming; even
            // a wait of zero seconds skips to the next frame.
            switch (s.wait) {
                case WaitKind::NextFrame:
                    due = true;
                    break;
                case WaitKind::GameSeconds:
                    due = time.time + 1e-9 >= s.until;
                    break;
                case WaitKind::RealSeconds:
                    due = time.unscaledTime + 1e-9 >= s.until;
                    break;
                case WaitKind::Until:
                    due = s.predicate && s.predicate();
                    break;
                default:
                    break;
            }
        }
        if (!due) continue;
        // Cleared before resuming, since the routine's next wait writes the same fields.
        s.wait = WaitKind::None;
        s.predicate = nullptr;
        e->running = true;
        s.resume.resume();
        e->running = false;
        if (s.done || e->stopped) {
            e->top.destroy();
            e->dead = true;
        }
    }
    CompactRoutines();
}

void Engine::CompactRoutines() {
    // Entries are only removed when no resume pass is walking the list.
    for (auto& r : routines_)
        if (r->running) return;
    std::erase_if(routines_, [](const std::unique_ptr<RoutineEntry>& r) { return r->dead; });
}

// A routine may stop itself; it then runs on to its next suspension, and whoever resumed it
// destroys the frame.
void Engine::StopRoutine(RoutineHandle handle) {
    if (!handle) return;
    for (auto& r : routines_) {
        if (r->id != handle.id || r->dead) continue;
        r->stopped = true;
        if (!r->running) {
            r->top.destroy();
            r->dead = true;
        }
        return;
    }
}

void Engine::StopRoutines(Component* owner) {
    for (auto& r : routines_) {
        if (r->owner != owner || r->dead) continue;
        r->stopped = true;
        if (!r->running) {
            r->top.destroy();
            r->dead = true;
        }
    }
}

// Ids count up and are not reused, so an old handle cannot match a newer routine.
bool Engine::IsRoutineRunning(RoutineHandle handle) const {
    for (auto& r : routines_)
        if (r->id == handle.id) return !r->dead && !r->stopped;
    return false;
}

size_t Engine::RoutineCount() const {
    size_t n = 0;
    for (auto& r : routines_) n += !r->dead && !r->stopped;
    return n;
}

}  // namespace eng
