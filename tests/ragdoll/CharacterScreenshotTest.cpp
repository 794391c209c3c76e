// Pictures of the characters, drawn off screen into the build folder: every skin in its first
// pose (screenshots/skin_<ID>.png), and every pose set side by side with the vehicle's seat,
// handle and foot points marked (screenshots/poses_<set>.png) for reviewing how riders fit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "CharacterScene.h"
#include "engine/render/Camera.h"
#include "engine/render/Picture.h"
#include "engine/render/QuadRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SpriteRenderer.h"

namespace character_test {

namespace {

// Creates the folder on demand; an existing one is not an error, so each test can call this
// without any set-up.
std::string ShotPath(const std::string& file) {
    std::filesystem::path dir = std::filesystem::path(WRECKDOLL_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(dir);
    return (dir / file).string();
}

const char* const kSky = "#8FD3FF";
const char* const kGround = "#4F8A3C";

// `halfHeight` is the distance in world units from the centre to the top edge, so the picture's
// height spans twice that; the width follows from the picture's aspect ratio. The camera stands
// back at z = -10 from the scene, which lies at z = 0.
void AddCamera(CharacterScene& scene, Vec2 center, float halfHeight) {
    eng::Node* n = scene.engine.CreateNode("camera");
    n->SetPosition({center.x, center.y, -10});
    auto* cam = n->AddComponent<eng::Camera>();
    cam->orthographicSize = halfHeight;
    cam->main = true;
    testpic::Rgb sky = testpic::Hex(kSky);
    cam->backgroundColor = {sky.r / 255.0f, sky.g / 255.0f, sky.b / 255.0f, 1};
}

// Higher orders are drawn over lower ones: the ground uses -10 to stay behind the figures, the
// point markers 300 to stay in front.
void AddQuad(CharacterScene& scene, Vec2 center, Vec2 size, const char* color, int order) {
    eng::Node* n = scene.engine.CreateNode("quad");
    n->SetPosition({center.x, center.y, 0});
    auto* q = n->AddComponent<eng::QuadRenderer>();
    q->size = size;
    testpic::Rgb c = testpic::Hex(color);
    q->color = {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1};
    q->sortingOrder = order;
}

}  // namespace

TEST(CharacterScreenshotTest, EverySkinStandsAssembledInItsFirstPose) {
    // A missing or empty "None" set makes `at` throw, which fails the test instead of reading past
    // the end.
    const std::string firstPose = PosesOf("None").poses.at(0);
    for (const Skin& skin : Skins()) {
        SCOPED_TRACE(skin.name);
        CharacterScene scene;
        // Declared after the scene, so messages from building the scene are not counted, and the
        // log sink is reset before the scene is torn down.
        ErrorCapture errors;
        AddCamera(scene, {0.05f, 0.95f}, 1.1f);
        // Centred at -0.5 and one unit high, the ground has its top edge at y = 0, where the feet
        // stand.
        AddQuad(scene, {0, -0.5f}, {6, 1}, kGround, -10);
        StickMan* man = scene.Spawn(skin.name, firstPose);
        ASSERT_NE(man, nullptr);
        man->_ArrowEnd->SetActive(false);  // the figure alone
        std::string file = ShotPath("skin_" + std::to_string(skin.id) + ".png");
        ASSERT_TRUE(eng::RenderScreenshot(scene.engine, file, 512, 512, 2));
        EXPECT_EQ(errors.count, 0) << errors.first;

        testpic::Picture pic;
        ASSERT_TRUE(pic.Load(file));
        // 512 px over 2.2 units: world (x, y) is pixel (256 + (x - 0.05) * 232.7, 256 - (y - 0.95)
        // * 232.7).
        auto px = [](float x) { return int(256 + (x - 0.05f) * 232.7f); };
        // Pixel rows count downwards, hence the subtraction: height 1.63 lands on row 97, near the
        // top of the picture.
        auto py = [](float y) { return int(256 - (y - 0.95f) * 232.7f); };
        testpic::Rgb sky = testpic::Hex(kSky);
        EXPECT_TRUE(testpic::Near(pic.At(10, 10), sky, 4)) << "sky in the corner";
        // The body covers the torso, the head and the ankles: no gap from head to feet.
        for (float y : {0.12f, 0.5f, 0.97f, 1.16f, 1.35f, 1.63f}) {
            int covered = 0;
            // The scan runs from column 209 to 290, 82 pixels, and more than 10 must differ from
            // the sky. The tolerance of 30 is wider than at the corner, so edge pixels that are
            // still nearly sky do not count as figure.
            for (int x = px(-0.15f); x <= px(0.2f); ++x)
                covered += !testpic::Near(pic.At(x, py(y)), sky, 30);
            EXPECT_GT(covered, 10) << "the figure is drawn at height " << y;
        }
    }
}

TEST(CharacterScreenshotTest, PoseSheetsShowEveryPoseOnItsVehiclePoints) {
    auto art = eng::resources::LoadJson("settings/vehicle_art");
    ASSERT_TRUE(art);
    for (const PoseSet& set : PoseSets()) {
        SCOPED_TRACE(set.name);
        // Both stay null, and the sizes zero, for a set that matches no vehicle with rider points.
        // Otherwise they point into `art`, which must outlive the loop.
        const Json* rider = nullptr;
        const Json* parts = nullptr;
        float chassis = 0, length = 0, height = 0;
        for (const Json& v : (*art)["vehicles"])
            if (v["NameVehicle"] == set.name && v.contains("rider")) {
                rider = &v["rider"];
                parts = &v["parts"];
                chassis = v["chassisHeight"].get<float>();
                length = v["length"].get<float>();
                height = v["height"].get<float>();
            }
        CharacterScene scene;
        ErrorCapture errors;
        // One cell per pose, wide enough for the vehicle; 100 pixels per unit.
        const float cell = std::max(3.0f, length + 1.0f);
        // Without a vehicle the minimum sizes apply, 3 by 3.6 units. A vehicle 2.5 long and 1.5
        // high gives cells of 3.5 by 3.8.
        const float tall = std::max(3.6f, height + 2.3f);
        float width = cell * float(set.poses.size());
        // Figures stand at the middle of their cells and the first is at x = 0, so the view starts
        // half a cell to its left. Four poses in cells of 3 span -1.5 to 10.5, centred on 4.5. The
        // bottom edge is at y = -0.3, leaving a strip of ground visible.
        AddCamera(scene, {width / 2 - cell / 2, tall / 2 - 0.3f}, tall / 2);
        AddQuad(scene, {width / 2 - cell / 2, -0.5f}, {width + 2, 1}, kGround, -10);
        for (size_t i = 0; i < set.poses.size(); ++i) {
            StickMan* man = scene.Spawn("Stickman", set.poses[i]);
            ASSERT_NE(man, nullptr);
            float x = cell * float(i);
            man->node()->SetPosition({x, 0, 0});
            if (!rider) continue;
            // The vehicle's pictures where its template will stand: wheels on y = 0, chassis
            // centre at (0, chassisHeight); parts of negative order behind the rider.
            for (const Json& part : *parts) {
                eng::Node* n = scene.engine.CreateNode(part["name"].get<std::string>());
                // Part positions are relative to the chassis centre: with the chassis at 0.6, a
                // part at -0.2 is drawn at height 0.4.
                n->SetPosition({x + part["position"][0].get<float>(),
                                chassis + part["position"][1].get<float>(), 0});
                auto* sr = n->AddComponent<eng::SpriteRenderer>();
                sr->sprite = eng::Sprite::Load(part["sprite"].get<std::string>());
                sr->size = {part["size"][0].get<float>(), part["size"][1].get<float>()};
                int order = part["order"].get<int>();
                // Orders from zero up are shifted to 200 and above to lie over the rider; negative
                // ones stay as they are. Part orders must stay below 100 for the markers at 300 to
                // remain on top.
                sr->sortingOrder = order < 0 ? order : 200 + order;
            }
            for (auto it = rider->begin(); it != rider->end(); ++it) {
                // A rider point with any other key is still marked, in the fallback colour.
                const char* color = it.key() == "seat"     ? "#E8413C"
                                    : it.key() == "handle" ? "#3F6FD6"
                                    : it.key() == "foot"   ? "#23894A"
                                                           : "#FFC22E";
                Vec2 p{x + (*it)[0].get<float>(), chassis + (*it)[1].get<float>()};
                AddQuad(scene, p, {0.07f, 0.07f}, color, 300);
            }
        }
        std::string name = set.name;
        for (char& c : name)
            if (c == ' ') c = '_';
        std::string file = ShotPath("poses_" + name + ".png");
        // The same 100 pixels per unit on both axes keeps the picture's shape equal to the
        // camera's view: 12 by 3.6 units becomes 1200 by 360. Rounding avoids losing a pixel when
        // the product falls just short of a whole number.
        int w = int(std::lround(width * 100)), h = int(std::lround(tall * 100));
        ASSERT_TRUE(eng::RenderScreenshot(scene.engine, file, w, h, 2));
        EXPECT_EQ(errors.count, 0) << errors.first;
        testpic::Picture pic;
        ASSERT_TRUE(pic.Load(file));
        EXPECT_EQ(pic.w, w);
    }
}

}  // namespace character_test
