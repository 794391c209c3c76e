// A key works the buttons of its node like a press and release there, only while it is shown.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/Registry.h"
#include "engine/ui/KeyShortcut.h"
#include "engine/ui/MessageButton.h"

namespace {

// Checks that a key stands in for the pointer on a node's message buttons. The fixture puts one
// press button, one release button and a KeyShortcut for Space on the same widget, and Launcher
// counts the calls that come out as holds and lets. Key raises the key event directly, so neither
// a window nor a frame is needed between steps.
struct Launcher : eng::Component {
    int holds = 0, lets = 0;
    void Hold() { ++holds; }
    void Let() { ++lets; }
};

class KeyShortcutTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        eng::Register<Launcher>("KeyShortcutTestLauncher")
            .Method("Hold", &Launcher::Hold)
            .Method("Let", &Launcher::Let);
        launcher = engine.CreateNode("Launcher")->AddComponent<Launcher>();
        button = Widget("Start", {0, 0}, {200, 200});
        auto* press = button->AddComponent<eng::MessageButton>();
        press->target = launcher->node();
        press->functionName = "Hold";
        press->trigger = eng::MessageButton::Trigger::Press;
        auto* release = button->AddComponent<eng::MessageButton>();
        release->target = launcher->node();
        release->functionName = "Let";
        release->trigger = eng::MessageButton::Trigger::Release;
        button->AddComponent<eng::KeyShortcut>()->key = "Space";
    }
    static void Key(const char* name, bool down) { eng::input::Key().Invoke(name, down); }
    Launcher* launcher = nullptr;
    eng::Node* button = nullptr;
};

TEST_F(KeyShortcutTest, TheKeyPressesAndReleasesTheButtonsOfItsNode) {
    Key("Space", true);
    Key("Space", true);  // key repeat is not a second press
    EXPECT_EQ(launcher->holds, 1);
    EXPECT_EQ(launcher->lets, 0);
    Key("Space", false);
    EXPECT_EQ(launcher->lets, 1);
    // A key other than the shortcut's own leaves the counts alone, so holds stays at 1.
    Key("Escape", true);
    Key("Escape", false);
    EXPECT_EQ(launcher->holds, 1);
}

TEST_F(KeyShortcutTest, AHiddenButtonIgnoresItsKey) {
    button->SetActive(false);
    Key("Space", true);
    Key("Space", false);
    EXPECT_EQ(launcher->holds, 0);
    // Shown again, the button answers a fresh press; the presses made while it was hidden are not
    // made up for.
    button->SetActive(true);
    Key("Space", true);
    button->SetActive(false);  // hidden while held: let go without a click
    EXPECT_EQ(launcher->holds, 1);
    // Hiding alone caused this release, as no key-up was sent after the press.
    EXPECT_EQ(launcher->lets, 1);
}

}  // namespace
