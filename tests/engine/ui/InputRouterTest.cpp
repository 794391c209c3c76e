// Input routing: buttons and message buttons take presses, the interface sits over the world,
// and world taps reach the components of the picked node with down, up and click.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/MessageButton.h"

using namespace eng;

namespace {

// Sends presses and releases at interface positions and checks who receives them: a widget, or the
// node that the world picker returns. The fixture registers Shop's methods by name and puts a Shop
// on a node; MessageButtonAt makes widgets that call those names, and the calls list shows what
// ran and in which order. Tappable records world input in the same way. To reach it, a test sets a
// picker before the press and presses where no widget takes the tap.
struct Shop : Component {
    std::vector<std::string> calls;
    void BuyCoins() { calls.push_back("BuyCoins"); }
    void ClickForce() { calls.push_back("ClickForce"); }
    void UnClick() { calls.push_back("UnClick"); }
};

// Stands in for a collider's node: records what the pointer sends it.
struct Tappable : Component {
    std::vector<std::string> got;
    void OnPointerDown() override { got.push_back("down"); }
    void OnPointerUp() override { got.push_back("up"); }
    void OnPointerClick() override { got.push_back("click"); }
};

class InputRouterTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The strings are what functionName is matched against, so they must agree with the names
        // the tests pass to MessageButtonAt.
        Register<Shop>("RouterTestShop")
            .Method("BuyCoins", &Shop::BuyCoins)
            .Method("ClickForce", &Shop::ClickForce)
            .Method("UnClick", &Shop::UnClick);
        shopNode = engine.CreateNode("Shop");
        shop = shopNode->AddComponent<Shop>();
    }
    MessageButton* MessageButtonAt(Vec2 pos, const std::string& fn,
                                   MessageButton::Trigger trigger = MessageButton::Trigger::Click) {
        Node* n = Widget("Buy", pos, {200, 100});
        auto* b = n->AddComponent<MessageButton>();
        b->target = shopNode;
        b->functionName = fn;
        b->trigger = trigger;
        return b;
    }

    Node* shopNode = nullptr;
    Shop* shop = nullptr;
};

TEST_F(InputRouterTest, MessageButtonCallsTheNamedOperationOnClick) {
    MessageButtonAt({300, 0}, "BuyCoins");
    Down({300, 0});
    EXPECT_TRUE(shop->calls.empty()) << "a press alone is not a click";
    // Let go 10 units away from the press but still on the 200 by 100 button, so small movement
    // does not spoil a click.
    Up({310, 10});
    EXPECT_EQ(shop->calls, (std::vector<std::string>{"BuyCoins"}));
}

TEST_F(InputRouterTest, PressAndReleaseTriggersMatchTheGaugeButton) {
    // One node, two message buttons: press starts the gauge, release launches.
    MessageButton* press = MessageButtonAt({0, 0}, "ClickForce", MessageButton::Trigger::Press);
    // Both components sit on one node, so a single press and release reaches each of them and the
    // trigger alone decides which one calls.
    auto* release = press->node()->AddComponent<MessageButton>();
    release->target = shopNode;
    release->functionName = "UnClick";
    release->trigger = MessageButton::Trigger::Release;
    Down({0, 0});
    EXPECT_EQ(shop->calls, (std::vector<std::string>{"ClickForce"}));
    Up({500, 300});  // released off the button: still a release
    EXPECT_EQ(shop->calls, (std::vector<std::string>{"ClickForce", "UnClick"}));
}

TEST_F(InputRouterTest, ReleaseOffTheButtonIsNoClick) {
    MessageButton* b = MessageButtonAt({0, 0}, "BuyCoins");
    int releases = 0;
    b->onRelease.Subscribe([&] { ++releases; });
    Down({0, 0});
    EXPECT_TRUE(b->IsPressed());
    // The button that took the press also gets the release, wherever it happens; only the click
    // depends on the position.
    Up({400, 0});
    EXPECT_EQ(releases, 1);
    EXPECT_TRUE(shop->calls.empty());
}

TEST_F(InputRouterTest, ATapOnAWidgetOverAColliderNeverReachesTheWorld) {
    Node* collider = engine.CreateNode("Collider");
    auto* world = collider->AddComponent<Tappable>();
    input::SetWorldPicker([&](Vec2) { return collider; });  // the collider covers the screen
    MessageButtonAt({0, 0}, "BuyCoins");
    Widget("Panel", {-500, 0}, {300, 300});  // a plain picture also takes taps

    Tap({0, 0});
    Tap({-500, 100});
    EXPECT_TRUE(world->got.empty());
    // Of the two taps just one lands on the button; the panel swallows the other without calling
    // anything.
    EXPECT_EQ(shop->calls.size(), 1u);

    Tap({600, 400});  // open ground
    EXPECT_EQ(world->got, (std::vector<std::string>{"down", "up", "click"}));
}

TEST_F(InputRouterTest, WorldClickNeedsTheReleaseOverThePressedNode) {
    Node* left = engine.CreateNode("Left");
    Node* right = engine.CreateNode("Right");
    auto* l = left->AddComponent<Tappable>();
    auto* r = right->AddComponent<Tappable>();
    Vec2 seen;
    input::SetWorldPicker([&](Vec2 p) {
        // Keeps the latest point asked for, which after Up is the release point: 600 interface
        // units times 2/3 is 400 pixels, and 400 / 72 is about 5.56 world units.
        seen = p;
        return p.x < 0 ? left : right;
    });
    Down({-600, 0});
    Up({600, 0});
    EXPECT_EQ(l->got, (std::vector<std::string>{"down", "up"}));
    EXPECT_TRUE(r->got.empty());
    // The picker gets world units of the main camera (orthographic size 5: 72 pixels a unit).
    EXPECT_NEAR(seen.x, 600 * (2.0f / 3.0f) / 72.0f, 1e-3f);
    EXPECT_NEAR(seen.y, 0, 1e-3f);
}

TEST_F(InputRouterTest, HiddenAndNonTargetWidgetsLetTapsThrough) {
    Node* collider = engine.CreateNode("Collider");
    auto* world = collider->AddComponent<Tappable>();
    input::SetWorldPicker([&](Vec2) { return collider; });
    // Three things lie under the tap, each passed over for its own reason: an inactive node, a
    // picture with raycastTarget off, and a label.
    Node* hidden = Widget("Hidden", {0, 0}, {400, 400});
    hidden->SetActive(false);
    Node* ghost = Widget("Ghost", {0, 0}, {400, 400});
    ghost->GetComponent<Image>()->raycastTarget = false;
    Node* caption = engine.CreateNode("Caption", ui);
    caption->AddComponent<Label>()->text = "labels do not take taps";
    Tap({0, 0});
    EXPECT_EQ(world->got, (std::vector<std::string>{"down", "up", "click"}));
    EXPECT_FALSE(input::IsPointerOverUi());
}

TEST_F(InputRouterTest, TheTopmostWidgetTakesThePress) {
    auto* under = Widget("Under", {0, 0}, {300, 300})->AddComponent<Button>();
    // Overlaps Under at the origin, so the first two taps hit both and the drawing order alone
    // picks the winner.
    auto* over = Widget("Over", {50, 0}, {300, 300})->AddComponent<Button>();
    int underClicks = 0, overClicks = 0;
    under->onClick.Subscribe([&] { ++underClicks; });
    over->onClick.Subscribe([&] { ++overClicks; });
    Tap({0, 0});
    EXPECT_EQ(overClicks, 1) << "later in the hierarchy draws on top";
    under->node()->GetComponent<Image>()->sortingOrder = 1;
    Tap({0, 0});
    EXPECT_EQ(underClicks, 1) << "a higher sorting order draws on top";
    // A click on a child picture counts for the button above it.
    Widget("Icon", {0, 0}, {50, 50}, over->node());
    // Back to equal orders, so Over wins again by its place in the hierarchy.
    under->node()->GetComponent<Image>()->sortingOrder = 0;
    // The icon's position is relative to its parent at x 50, so this tap lands on the icon. It has
    // no button of its own, and the click goes up to Over, whose count moves from 1 to 2.
    Tap({50, 0});
    EXPECT_EQ(overClicks, 2);
}

TEST_F(InputRouterTest, PressedButtonsShrinkAndEaseBack) {
    auto* b = Widget("B", {0, 0}, {200, 100})->AddComponent<Button>();
    b->pressedScale = 0.9f;
    b->transitionTime = 0.1f;
    Down({0, 0});
    // The shrink is immediate, with no frame in between; only the way back is eased.
    EXPECT_FLOAT_EQ(b->GroupScale(), 0.9f);
    Up({0, 0});
    Frame(0.05);
    // Half of the 0.1 s transition has passed, so the scale is half way from 0.9 to 1, at 0.95.
    EXPECT_NEAR(b->GroupScale(), 0.95f, 1e-4f);
    Frame(0.05);
    EXPECT_FLOAT_EQ(b->GroupScale(), 1.0f);
    b->interactable = false;
    int clicks = 0;
    b->onClick.Subscribe([&] { ++clicks; });
    Tap({0, 0});
    EXPECT_EQ(clicks, 0) << "a disabled button takes the tap but does nothing";
}

TEST_F(InputRouterTest, HidingAPressedButtonReleasesItWithoutAClick) {
    MessageButton* b = MessageButtonAt({0, 0}, "BuyCoins");
    Down({0, 0});
    // Hiding ends the press at once, so the Up that follows finds nothing to click.
    b->node()->SetActive(false);
    EXPECT_FALSE(b->IsPressed());
    Up({0, 0});
    EXPECT_TRUE(shop->calls.empty());
}

TEST_F(InputRouterTest, MessageButtonRetargetsAtRunTime) {
    MessageButton* b = MessageButtonAt({0, 0}, "BuyCoins");
    Node* other = engine.CreateNode("Entry");
    auto* entry = other->AddComponent<Shop>();
    // Changed after the button was set up: the call goes to the target held at the time of the
    // click, so the first shop hears nothing.
    b->target = other;
    Tap({0, 0});
    EXPECT_TRUE(shop->calls.empty());
    EXPECT_EQ(entry->calls, (std::vector<std::string>{"BuyCoins"}));
}

}  // namespace
