// Scroll views driven through the pointer: drags along one axis, content held within the
// window, inertia after a throw, drags that cancel clicks, ResetPosition, and centre-on-child.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/CenterOnChild.h"
#include "engine/ui/Grid.h"
#include "engine/ui/MessageButton.h"
#include "engine/ui/ScrollView.h"

using namespace eng;

namespace {

// Feeds pointer events and frames to a scroll view and reads the result from the position of its
// content node. Two fixtures share the pattern: one scrolls a vertical grid of entries, the other
// snaps a horizontal row to the centre through CenterOnChild. A drag is a Down, one or more Moves
// and an Up, and it shifts the content at once. Inertia, springs and snapping need Frame to step
// the engine.
class ScrollViewTest : public UiFixture {
  protected:
    // A 300 x 300 window at the origin onto eight 90-unit entries, 100 apart.
    void SetUp() override {
        UiFixture::SetUp();
        Node* sv = Widget("List", {0, 0}, {300, 300});
        view = sv->AddComponent<ScrollView>();
        view->viewSize = {300, 300};
        content = engine.CreateNode("Content", sv);
        auto* grid = content->AddComponent<Grid>();
        grid->arrangement = Grid::Arrangement::Vertical;
        grid->cellSize = {280, 100};
        grid->alignment = Grid::Alignment::TopLeft;
        for (int i = 0; i < 8; ++i) Widget("Entry" + std::to_string(i), {0, 0}, {280, 90}, content);
        // The entries were all created at (0, 0), so the grid has to spread them before
        // ResetPosition can align the top of the first one.
        grid->Reposition();
        view->ResetPosition();
    }
    float Y() const { return content->LocalPosition().y; }
    // Content bounds are y -745 .. 45: top-aligned at 105, bottom-aligned at 595.
    static constexpr float kTop = 150 - 45, kBottom = -150 + 745;

    ScrollView* view = nullptr;
    Node* content = nullptr;
};

TEST_F(ScrollViewTest, ResetPositionPutsTheFirstEntryAtTheTop) {
    EXPECT_FLOAT_EQ(Y(), kTop);
    // 400 lies between the limits 105 and 595, so the reset itself has to bring the list back, not
    // the limits.
    content->SetLocalPosition({0, 400, 0});
    view->ResetPosition();
    EXPECT_FLOAT_EQ(Y(), kTop);
}

TEST_F(ScrollViewTest, DragMovesTheContentAlongItsAxisOnly) {
    Down({0, 0});
    Move({40, 60});
    Move({80, 120});
    EXPECT_TRUE(view->IsDragging());
    // The content follows the whole distance from the press, 105 + 120 = 225; nothing is lost to
    // the drag threshold.
    EXPECT_FLOAT_EQ(Y(), kTop + 120);
    EXPECT_FLOAT_EQ(content->LocalPosition().x, 0) << "vertical list: sideways motion is ignored";
    Up({80, 120});
    EXPECT_FALSE(view->IsDragging());
}

TEST_F(ScrollViewTest, SmallMovesStayAPress) {
    Down({0, 0});
    Move({0, view->dragThreshold * 0.5f});
    EXPECT_FALSE(view->IsDragging());
    EXPECT_FLOAT_EQ(Y(), kTop);
    Up({0, 0});
}

TEST_F(ScrollViewTest, ContentStaysWithinTheWindow) {
    Down({0, 0});
    Move({0, -140});
    EXPECT_FLOAT_EQ(Y(), kTop) << "the first entry cannot leave the top edge";
    // The pointer rises 1140 units, far more than the 490 between the two limits, and keeps its
    // hold on the list outside the window.
    Move({0, 1000});
    EXPECT_FLOAT_EQ(Y(), kBottom) << "nor the last entry the bottom edge";
    Up({0, 1000});
}

TEST_F(ScrollViewTest, AThrowGlidesOnAndSlowsDown) {
    Down({0, -140});
    for (int i = 1; i <= 4; ++i) {
        Move({0, -140 + 20.0f * i});
        Frame();
    }
    // Released where the last Move ended, so the throw comes from the 20 units per frame before
    // it.
    Up({0, -60});
    float released = Y();
    std::vector<float> steps;
    for (int i = 0; i < 6; ++i) {
        float before = Y();
        Frame();
        steps.push_back(Y() - before);
    }
    EXPECT_GT(Y(), released) << "inertia carries the list on";
    for (size_t i = 1; i < steps.size(); ++i) EXPECT_LT(steps[i], steps[i - 1]) << "and it slows";
    // Stops as soon as the list rests; the cap of 600 frames, ten seconds, turns an endless glide
    // into a failure instead of a hang.
    for (int i = 0; i < 600 && view->Velocity().Length() > 0; ++i) Frame();
    EXPECT_EQ(view->Velocity().Length(), 0) << "it comes to rest";
    EXPECT_LE(Y(), kBottom);
}

TEST_F(ScrollViewTest, ADragCancelsTheClickOfTheEntryUnderIt) {
    int clicks = 0;
    Node* entry = content->Child(1);
    auto* button = entry->AddComponent<Button>();
    button->onClick.Subscribe([&] { ++clicks; });
    // Entry 1 sits 100 below the content's origin, so its centre is at 105 - 100 = 5, inside the
    // window.
    Vec2 at{0, Y() - 100};
    Tap(at);
    EXPECT_EQ(clicks, 1) << "a tap on an entry clicks it";
    Down(at);
    EXPECT_TRUE(button->IsPressed());
    // The list moves up 50 with the pointer, which is therefore still over the entry at release;
    // the drag alone prevents the click.
    Move({at.x, at.y + 50});
    EXPECT_FALSE(button->IsPressed()) << "the drag took over";
    Up({at.x, at.y + 50});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollViewTest, RealTimeMotionRunsWhileThePauseHoldsTheGame) {
    engine.time.timeScale = 0;
    // 300 is inside the scroll limits, so they do not alter the target.
    view->SpringTo({0, 300, 0}, 10);
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_FLOAT_EQ(Y(), 300);
}

class CenterOnChildTest : public UiFixture {
  protected:
    // A 400-wide window onto five 180-wide entries, 200 apart, centred by the content.
    void SetUp() override {
        UiFixture::SetUp();
        Node* sv = Widget("Levels", {0, 0}, {400, 200});
        view = sv->AddComponent<ScrollView>();
        view->viewSize = {400, 200};
        view->movement = ScrollView::Movement::Horizontal;
        // Without inertia, the snap is the only thing that can move the row after a release.
        view->inertia = false;
        content = engine.CreateNode("Content", sv);
        for (int i = 0; i < 5; ++i)
            Widget("Level" + std::to_string(i), {200.0f * i, 0}, {180, 180}, content);
        center = content->AddComponent<CenterOnChild>();
        center->springStrength = 20;
    }
    float ChildX(int i) const { return content->Child(size_t(i))->Position().x; }
    void Settle() {
        for (int i = 0; i < 240; ++i) Frame();
    }

    ScrollView* view = nullptr;
    Node* content = nullptr;
    CenterOnChild* center = nullptr;
};

TEST_F(CenterOnChildTest, TheNearestChildSnapsToTheCentreAfterADrag) {
    content->SetLocalPosition({-200, 0, 0});  // child 1 centred
    Node* got = nullptr;
    center->onCenter.Subscribe([&](Node* n) { got = n; });
    Down({0, 0});
    Move({-100, 0});
    Move({-270, 0});  // child 2 now 70 right of the centre
    Up({-270, 0});
    // The content is at -200 - 270 = -470, which puts children 1, 2 and 3 at x -270, -70 and 130.
    // The choice is announced on release, before a frame has run.
    EXPECT_EQ(got, content->Child(2));
    Settle();
    EXPECT_NEAR(ChildX(2), 0, 0.5f);
    EXPECT_EQ(center->CenteredObject(), content->Child(2));
}

TEST_F(CenterOnChildTest, CenterOnGlidesOnAfterTheComponentIsDisabled) {
    content->SetLocalPosition({-200, 0, 0});
    center->CenterOn(content->Child(3));
    Frame(0.1);
    center->SetEnabled(false);  // what a level entry does 0.1 s after it opens
    EXPECT_GT(ChildX(3), 1.0f) << "still on its way";
    Settle();
    EXPECT_NEAR(ChildX(3), 0, 0.5f);

    // Disabled, it no longer snaps after drags.
    Down({0, 0});
    Move({-30, 0});
    Move({-60, 0});
    Up({-60, 0});
    Settle();
    // The content stands at -660, short of its limit of -690, so neither the limit nor a snap
    // changes the result of the drag.
    EXPECT_NEAR(ChildX(3), -60, 0.5f);
}

}  // namespace
