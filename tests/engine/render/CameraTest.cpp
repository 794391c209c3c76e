// Cameras: projection and its inverse, the interface camera on every window shape, parallax of
// perspective cameras, culling masks, camera order, layer inheritance and draw sorting.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/QuadRenderer.h"

using namespace eng;
using testpic::Hex;
using testpic::Near;

namespace {

// Checks camera geometry by arithmetic and drawing order by pixel colour. The CameraMath tests put
// a camera in a bare Engine, ask View for a window size and use the world rectangle, Project and
// Unproject without drawing. The DrawOrderTest cases place coloured squares in the fixture's
// scene, call Draw and sample the picture with At, at points chosen so that the colour tells which
// square won.
TEST(CameraMath, InterfaceCameraFitsTheReferenceOnEveryWindowShape) {
    Engine engine;
    Node* n = engine.CreateNode("ui");
    auto* c = n->AddComponent<Camera>();
    c->referenceResolution = {1920, 1080};
    struct Case {
        int w, h;
        Camera::ScaleMode mode;
        float match;
        Vec2 visible;  // interface units seen
    };
    // Expand agrees with taking the smaller of the two window-to-reference ratios. For 1024x768
    // these are 0.533 and 0.711, and 1024 / 0.533 by 768 / 0.533 gives 1920x1440. A match of 1
    // follows the height ratio and 0 the width ratio: 2560 / 1920 = 1.333, so 1080 pixels show 810
    // units.
    const Case cases[] = {
        {1280, 720, Camera::ScaleMode::Expand, 0, {1920, 1080}},
        {2560, 1080, Camera::ScaleMode::Expand, 0, {2560, 1080}},  // ultra-wide: room at the sides
        {720,
         1280,
         Camera::ScaleMode::Expand,
         0,
         {1920, 3413.33f}},  // portrait: room above and below
        {1024, 768, Camera::ScaleMode::Expand, 0, {1920, 1440}},
        {2560, 1080, Camera::ScaleMode::MatchWidthOrHeight, 1, {2560, 1080}},
        {2560, 1080, Camera::ScaleMode::MatchWidthOrHeight, 0, {1920, 810}},
    };
    for (const Case& k : cases) {
        c->scaleMode = k.mode;
        c->matchWidthOrHeight = k.match;
        CameraView v = c->View(k.w, k.h);
        EXPECT_NEAR(v.worldRect.Size().x, k.visible.x, 0.05f) << k.w << "x" << k.h;
        EXPECT_NEAR(v.worldRect.Size().y, k.visible.y, 0.05f) << k.w << "x" << k.h;
        // Matching one side may cut the other, as the 810-unit case does, so this promise is
        // checked for Expand alone.
        if (k.mode == Camera::ScaleMode::Expand) {
            EXPECT_GE(v.worldRect.Size().x, 1919.9f) << "the whole reference stays visible";
            EXPECT_GE(v.worldRect.Size().y, 1079.9f);
        }
    }
}

TEST(CameraMath, OrthographicSizeIsHalfTheViewHeight) {
    Engine engine;
    Node* n = engine.CreateNode("main");
    n->SetLocalPosition({3, 4.47f, -10});
    auto* c = n->AddComponent<Camera>();
    c->orthographicSize = 8;
    CameraView v = c->View(1280, 720);
    // A size of 8 shows 16 units over 720 pixels, which is 45 pixels a unit.
    EXPECT_FLOAT_EQ(v.pixelsPerUnit, 720.0f / 16.0f);
    EXPECT_NEAR(v.worldRect.Size().y, 16, 1e-4f);
    Vec2 s;
    ASSERT_TRUE(v.Project({3, 4.47f, 0}, s));
    EXPECT_EQ(s, (Vec2{640, 360})) << "the camera's position is the screen centre";
    // Round trip through the plane z = 0. Pixel x 100 is 540 pixels left of the centre, or 12
    // units, so its world x is 3 - 12 = -9.
    Vec3 back = v.Unproject({100, 50}, 0);
    ASSERT_TRUE(v.Project(back, s));
    EXPECT_NEAR(s.x, 100, 1e-3f);
    EXPECT_NEAR(s.y, 50, 1e-3f);
}

TEST(CameraMath, PerspectiveCamerasMoveNearQuadsFasterThanFarOnes) {
    Engine engine;
    Node* n = engine.CreateNode("backdrop");
    n->SetLocalPosition({0, 0, -10});
    auto* c = n->AddComponent<Camera>();
    c->orthographic = false;
    c->fieldOfView = 30;
    // Returns how many pixels a point at depth z moves left when the camera moves one unit right.
    // View is asked for again after the move so that the second projection uses the new position.
    auto shift = [&](float z) {
        Vec2 a, b;
        n->SetLocalPosition({0, 0, -10});
        c->View(1280, 720).Project({0, 0, z}, a);
        n->SetLocalPosition({1, 0, -10});
        c->View(1280, 720).Project({0, 0, z}, b);
        return a.x - b.x;
    };
    float nearShift = shift(0), farShift = shift(40);
    // The camera sits at z -10, so the points are 10 and 50 units away and the nearer one moves
    // five times as far.
    EXPECT_NEAR(nearShift / farShift, 50.0f / 10.0f, 1e-3f) << "shift falls with distance";
    c->fieldOfView = 15;
    // Halving the angle from 30 to 15 degrees about doubles the shift, since tan 15 is roughly
    // twice tan 7.5.
    EXPECT_GT(shift(0), nearShift) << "a narrower field of view magnifies";
    Vec2 s;
    EXPECT_FALSE(c->View(1280, 720).Project({0, 0, -20}, s)) << "behind the camera";
}

class DrawOrderTest : public RenderFixture {
  protected:
    // Makes a 60-unit square centred on pos, so it reaches 30 units to either side; the sample
    // points below rely on that.
    QuadRenderer* Quad(const char* name, Vec3 pos, Color color, int layer = 0,
                       Node* parent = nullptr) {
        Node* n = engine.CreateNode(name, parent);
        n->SetLocalPosition(pos);
        n->SetLayer(layer);
        auto* q = n->AddComponent<QuadRenderer>();
        q->size = {60, 60};
        q->color = color;
        return q;
    }
};

TEST_F(DrawOrderTest, EachCameraDrawsTheLayersOfItsMask) {
    PixelCamera(LayerMask::Of({8}));
    Quad("seen", {-50, 0, 0}, {1, 0, 0, 1}, 8);
    Quad("unseen", {50, 0, 0}, {0, 1, 0, 1}, 9);
    Draw();
    EXPECT_TRUE(Near(At(-50, 0), Hex("#FF0000"), 1));
    EXPECT_TRUE(Near(At(50, 0), Hex("#000000"), 1)) << "layer 9 is not in the mask";
}

TEST_F(DrawOrderTest, ChildrenOnLayerZeroDrawOnTheirParentsLayer) {
    PixelCamera(LayerMask::Of({5}));
    Node* root = engine.CreateNode("UI");
    root->SetLayer(5);
    Quad("inherits", {0, 0, 0}, {0, 0, 1, 1}, 0, root);
    Draw();
    EXPECT_TRUE(Near(At(0, 0), Hex("#0000FF"), 1));
}

TEST_F(DrawOrderTest, CamerasDrawInDepthOrderAndOnlyTheFirstClears) {
    // The deeper camera is created first, so creation order alone would give the wrong picture.
    // The back square spans x -30 to 30 and the front one -10 to 50: x 20 lies in both, -25 in the
    // back one only, and (80, 80) in neither.
    Camera* front = PixelCamera(LayerMask::Of({2}), 5);
    front->clearFlags = Camera::ClearFlags::Nothing;
    Camera* back = PixelCamera(LayerMask::Of({1}), -5);
    back->backgroundColor = {0, 0, 0.5f, 1};
    Quad("back", {0, 0, 0}, {1, 0, 0, 1}, 1);
    Quad("front", {20, 0, 0}, {0, 1, 0, 1}, 2);
    Draw();
    EXPECT_TRUE(Near(At(20, 0), Hex("#00FF00"), 1)) << "the deeper camera draws over";
    EXPECT_TRUE(Near(At(-25, 0), Hex("#FF0000"), 1));
    EXPECT_TRUE(Near(At(80, 80), Hex("#000080"), 1)) << "the first camera's clear colour";
}

TEST_F(DrawOrderTest, SortingOrderThenDepthThenHierarchy) {
    Node* cam = engine.CreateNode("world");
    cam->SetLocalPosition({0, 0, -10});
    auto* c = cam->AddComponent<Camera>();
    c->orthographicSize = 100;  // one unit per pixel on the 200-pixel picture
    // a spans x -70 to -10 and b -50 to 10, so x -30 is in the middle of their overlap. Their
    // depths from the camera are 10 and 15.
    auto* a = Quad("a", {-40, 0, 0}, {1, 0, 0, 1});
    auto* b = Quad("b", {-20, 0, 5}, {0, 1, 0, 1});  // farther
    Draw();
    EXPECT_TRUE(Near(At(-30, 0), Hex("#FF0000"), 1)) << "the nearer quad covers the farther";
    b->sortingOrder = 1;
    Draw();
    EXPECT_TRUE(Near(At(-30, 0), Hex("#00FF00"), 1)) << "a higher sorting order draws on top";
    b->sortingOrder = 0;
    // Now both squares have order 0 and depth 10, and b, created later, must cover a.
    b->node()->SetLocalPosition({-20, 0, 0});
    Draw();
    EXPECT_TRUE(Near(At(-30, 0), Hex("#00FF00"), 1)) << "same order and depth: hierarchy order";
    (void)a;
}

TEST_F(DrawOrderTest, DisabledGraphicsAndInactiveNodesDrawNothing) {
    PixelCamera();
    auto* q = Quad("q", {0, 0, 0}, {1, 1, 1, 1}, 5);
    // Two separate switches are covered: the component of one square and the node of the other.
    q->SetEnabled(false);
    auto* r = Quad("r", {60, 0, 0}, {1, 1, 1, 1}, 5);
    r->node()->SetActive(false);
    Draw();
    EXPECT_TRUE(Near(At(0, 0), Hex("#000000"), 1));
    EXPECT_TRUE(Near(At(60, 0), Hex("#000000"), 1));
}

}  // namespace
