// The debug overlay: hidden by default, asks its provider only while shown, and draws the
// provider's world shapes through the main camera with the timing panel on top.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/DebugOverlay.h"

using namespace eng;

namespace {

class DebugOverlayTest : public RenderFixture {
  protected:
    void TearDown() override {
        debug::SetVisible(false);
        debug::SetProvider({});
        RenderFixture::TearDown();
    }
};

TEST_F(DebugOverlayTest, DrawsProviderShapesOnlyWhileVisible) {
    Node* cam = engine.CreateNode("world");
    cam->SetLocalPosition({0, 0, -10});
    auto* c = cam->AddComponent<Camera>();
    c->orthographicSize = 10;  // 10 pixels a unit
    c->backgroundColor = Color::Black();
    int asked = 0;
    debug::SetProvider([&](debug::DrawList& list) {
        ++asked;
        list.segments.push_back({{-8, -5}, {8, -5}, {1, 0, 0, 1}});  // a collider edge
        list.points.push_back({{5, -2}, {0, 0, 1, 1}});              // a contact point
        list.circles.push_back({{-5, -3}, 2, {0, 1, 0, 1}});
        list.physicsStepMs = 0.042;
    });
    Draw();
    EXPECT_EQ(asked, 0) << "hidden by default";
    EXPECT_TRUE(testpic::Near(At(0, -50), {0, 0, 0}, 2));

    debug::Toggle();
    Draw();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(testpic::Near(At(0, -50), {255, 0, 0}, 2)) << "segment";
    EXPECT_TRUE(testpic::Near(At(50, -20), {0, 0, 255}, 2)) << "point";
    EXPECT_TRUE(testpic::Near(At(-50, -10), {0, 255, 0}, 2)) << "circle outline";
    EXPECT_GT(pic.Count(0, 0, 100, 40, {255, 255, 255}, 80), 30) << "timing text, top left";
    EXPECT_DOUBLE_EQ(debug::LastList().physicsStepMs, 0.042);
}

}  // namespace
