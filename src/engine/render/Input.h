// Input events of the platform layer, in engine terms: one pointer (mouse or the first finger),
// key presses by name ("Space", "Escape", "F1"), and the application-pause notification. The
// window feeds them; the interface's input router (engine/ui/InputRouter.h) consumes the pointer
// first; the game subscribes to keys and pause.
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace eng::input {

enum class PointerPhase : uint8_t { Down, Move, Up, Cancel };

struct PointerEvent {
    PointerPhase phase = PointerPhase::Down;
    Vec2 screen;  ///< output pixels, origin top-left, y down
};

/// Every pointer event, before routing (the interface router subscribes here).
Event<const PointerEvent&>& Pointer();
/// Key presses and releases by SDL key name; repeats are not sent.
Event<const std::string&, bool>& Key();
/// true when the application loses focus, is minimised or sent to the background; false when
/// it comes back. Sent once per change.
Event<bool>& AppPause();

/// Game-controller buttons and axes (SDL's game-controller layout). They arrive as the keys a
/// keyboard player would use: A "Return", B and Start "Escape", the d-pad and the left stick the
/// arrows, the right trigger "Space" (it holds the launch button).
enum class PadButton : uint8_t { A, B, X, Y, Back, Start, Up, Down, Left, Right };
enum class PadAxis : uint8_t { LeftX, LeftY, RightTrigger };

/// Feeds one pointer event (the window does this; tests may too).
void FeedPointer(const PointerEvent& e);
void FeedKey(const std::string& name, bool down);
/// A controller button went down or up.
void FeedPadButton(PadButton button, bool down);
/// A stick axis (-1..1, y positive downwards) or the trigger (0..1) moved; a stick past half
/// way presses its arrow, back under a third releases it.
void FeedPadAxis(PadAxis axis, float value);
/// Sends AppPause when the state changes.
void FeedAppPause(bool paused);

Vec2 PointerPosition();
bool PointerHeld();
bool AppPaused();

}  // namespace eng::input
