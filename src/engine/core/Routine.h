// Routines: time-spread behaviour written as C++20 coroutines owned by a component.
//   Routine Blink() { for (;;) { Toggle(); co_await WaitSeconds(0.5f); } }
//   handle = StartRoutine(Blink());   StopRoutine(handle);
// A routine runs at once up to its first wait; the engine resumes it at the point of the frame
// that its wait names. A routine may co_await another Routine, which then runs nested.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>

namespace eng {

enum class WaitKind : uint8_t {
    None,         ///< running or finished
    GameSeconds,  ///< until game time reaches `until`
    RealSeconds,  ///< until real (unscaled) time reaches `until`
    NextFrame,    ///< after the next frame's Update
    FixedStep,    ///< after the next physics step and its callbacks
    EndOfFrame,   ///< after this frame's render
    Until,        ///< each frame after Update, until the predicate holds
};

/// Scheduler-side state of one top-level routine, shared by its nested calls.
struct RoutineState {
    WaitKind wait = WaitKind::None;
    double until = 0;
    uint64_t armedPass = 0;  ///< resume pass counter when the wait was set
    int64_t armedFrame = 0;  ///< frame when the wait was set: frame waits resume on a later one
    std::function<bool()> predicate;
    std::coroutine_handle<> resume;  ///< innermost suspended frame
    bool done = false;
};

class Routine {
  public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                promise_type& p = h.promise();
                if (p.continuation) return p.continuation;
                if (p.state) {
                    p.state->done = true;
                    p.state->wait = WaitKind::None;
                }
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = o.handle_;
            o.handle_ = nullptr;
        }
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Handle Release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }
    bool Valid() const { return bool(handle_); }

    // Awaiting a Routine runs it nested, sharing the caller's scheduler state.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept {
        handle_.promise().state = parent.promise().state;
        handle_.promise().continuation = parent;
        return handle_;
    }
    void await_resume() noexcept {}

  private:
    Handle handle_;
};

/// Identifies a started routine; stays valid (reading as not running) after it ends.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

namespace detail {
struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
}  // namespace detail

/// Waits this many seconds of game time (scaled by the time scale).
inline detail::WaitAwaiter WaitSeconds(float s) {
    return {WaitKind::GameSeconds, s, {}};
}
/// Waits this many seconds of real time (runs while the game is paused).
inline detail::WaitAwaiter WaitRealSeconds(float s) {
    return {WaitKind::RealSeconds, s, {}};
}
inline detail::WaitAwaiter NextFrame() {
    return {WaitKind::NextFrame, 0, {}};
}
inline detail::WaitAwaiter NextFixedStep() {
    return {WaitKind::FixedStep, 0, {}};
}
inline detail::WaitAwaiter EndOfFrame() {
    return {WaitKind::EndOfFrame, 0, {}};
}
/// Checked once per frame after Update; resumes the first time the predicate holds.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> p) {
    return {WaitKind::Until, 0, std::move(p)};
}

}  // namespace eng
