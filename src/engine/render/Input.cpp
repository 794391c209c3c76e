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
    s.position = e.screen;
    if (e.phase == PointerPhase::Down) s.held = true;
    if (e.phase == PointerPhase::Up || e.phase == PointerPhase::Cancel) s.held = false;
    s.pointer.Invoke(e);
}

void FeedKey(const std::string& name, bool down) {
    S().key.Invoke(name, down);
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
