// Game-controller events reaching a real window arrive as the keys the interface understands.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Input.h"
#include "engine/render/Window.h"

namespace eng {

// Pushes made-up controller events into SDL's queue, lets one PumpEvents call on a real window
// turn them into keys, and compares the key changes with an expected list. The subscriber notes
// each change as + or - and the key name, so a wrong order, a repeat or a missing change all fail
// the one comparison. The engine is never stepped: pumping alone delivers the keys.
TEST(ControllerWindowTest, ButtonsAndSticksArriveAsKeys) {
    const char* display = std::getenv("DISPLAY");
    ASSERT_TRUE(display && *display) << "run under xvfb-run (scripts/test does)";
    Engine engine;
    WindowOptions opts;
    opts.title = "Wreckdoll controller test";
    opts.forceSoftware = true;
    std::unique_ptr<Window> window = Window::Open(opts);
    ASSERT_NE(window, nullptr) << SDL_GetError();

    std::vector<std::string> keys;
    auto sub = input::Key().Subscribe(
        [&](const std::string& k, bool down) { keys.push_back((down ? "+" : "-") + k); });
    auto button = [](Uint8 b, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.button = b;
        SDL_PushEvent(&e);
    };
    auto axis = [](Uint8 a, Sint16 v) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = a;
        e.caxis.value = v;
        SDL_PushEvent(&e);
    };
    button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
    button(SDL_CONTROLLER_BUTTON_A, true);
    button(SDL_CONTROLLER_BUTTON_A, false);
    // B and Start both map to Escape and are never let go here, which gives two +Escape in a row
    // and no -Escape.
    button(SDL_CONTROLLER_BUTTON_B, true);
    button(SDL_CONTROLLER_BUTTON_START, true);
    axis(SDL_CONTROLLER_AXIS_LEFTX, -30000);  // past half way: Left
    axis(SDL_CONTROLLER_AXIS_LEFTX, -14000);  // between a third and half: still held
    axis(SDL_CONTROLLER_AXIS_LEFTX, 2000);    // back to rest
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    window->PumpEvents();
    // The subscriber holds a reference to the local keys, so it must go before the test returns.
    input::Key().Unsubscribe(sub);
    // Eleven events make ten entries: the stick's move to -14000 changes nothing, because Left is
    // already down.
    const std::vector<std::string> want = {"+Down",   "-Down", "+Return", "-Return", "+Escape",
                                           "+Escape", "+Left", "-Left",   "+Space",  "-Space"};
    EXPECT_EQ(keys, want);
}

}  // namespace eng
