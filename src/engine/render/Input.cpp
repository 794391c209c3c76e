/*
 * Passes input on through three events and keeps the latest pointer position, held flag and pause
 * flag for polling. Controller buttons and axes have no event of their own: they become key names
 * and go through FeedKey, so key subscribers handle them like a keyboard. All of it shares one
 * State, created on first use.
 */
#include "engine/render/Input.h"

namespace eng::input {

namespace {
struct State {
    Event<const PointerEvent&> pointer;
    Event<const std::string&, bool> key;
    Event<bool> pause;
    Vec2 position;
    bool held = false;
    bool paused = false;
    /// Key each axis holds down ("" none), for the stick's and the trigger's hysteresis.
    std::string axisKey[3];
};
State& S() {
    static State s;
    return s;
}
}  // namespace

Event<const PointerEvent&>& Pointer() {
    return S().pointer;
}
Event<const std::string&, bool>& Key() {
    return S().key;
}
Event<bool>& AppPause() {
    return S().pause;
}

void FeedPointer(const PointerEvent& e) {
    State& s = S();
    // State changes before the event fires, so a handler that polls PointerPosition or PointerHeld
    // sees this event's values.
    s.position = e.screen;
    if (e.phase == PointerPhase::Down) s.held = true;
    if (e.phase == PointerPhase::Up || e.phase == PointerPhase::Cancel) s.held = false;
    s.pointer.Invoke(e);
}

void FeedKey(const std::string& name, bool down) {
    S().key.Invoke(name, down);
}

void FeedPadButton(PadButton button, bool down) {
    // Indexed by PadButton, so the order must match the enum; an empty name sends nothing.
    static const char* const keys[] = {"Return", "Escape", "",     "",     "",
                                       "Escape", "Up",     "Down", "Left", "Right"};
    const char* key = keys[size_t(button)];
    if (*key) FeedKey(key, down);
}

void FeedPadAxis(PadAxis axis, float value) {
    std::string& held = S().axisKey[size_t(axis)];
    // Starting from the held key makes the band between 0.33 and 0.5 change nothing: 0.6 presses,
    // 0.4 keeps, 0.3 releases.
    std::string want = held;
    float mag = value < 0 ? -value : value;
    if (mag > 0.5f) {
        if (axis == PadAxis::RightTrigger)
            want = "Space";
        else if (axis == PadAxis::LeftX)
            want = value < 0 ? "Left" : "Right";
        else
            want = value < 0 ? "Up" : "Down";
    } else if (mag < 0.33f) {
        want.clear();
    }
    if (want == held) return;
    // A flip from Left to Right releases the old key before pressing the new one.
    if (!held.empty()) FeedKey(held, false);
    held = want;
    if (!held.empty()) FeedKey(held, true);
}

void FeedAppPause(bool paused) {
    State& s = S();
    if (s.paused == paused) return;
    s.paused = paused;
    s.pause.Invoke(paused);
}

Vec2 PointerPosition() {
    return S().position;
}
bool PointerHeld() {
    return S().held;
}
bool AppPaused() {
    return S().paused;
}

}  // namespace eng::input
