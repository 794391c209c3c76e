// A small game scene for the run tests: engine on the test clock, a Bullet world, a profile on
// an in-memory store, and one template holding the run controller, the gauge, the camera
// follow, the run's labels and end panel, the main menu, missions, shop and the particle
// registry, wired by the components' own field names. The character is the real Stickman; the
// map is a flat test map with one authored prop, one prop placement and one prop place.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/data/MemoryPrefsStore.h"
#include "engine/data/Prefs.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/GameRuntime.h"
#include "hazards/Map.h"
#include "menus/EffectCoin.h"
#include "menus/GameLanguage.h"
#include "menus/LevelCTL.h"
#include "menus/MainMenuCTL.h"
#include "profile/Func.h"
#include "progression/MissionSet.h"
#include "ragdoll/StickMan.h"
#include "run/CameraFl.h"
#include "run/ForceBar.h"
#include "run/GamePlayCTL.h"
#include "run/Prop.h"
#include "run/PropHolder.h"

namespace run_test {

using eng::Json;
using eng::Vec3;

// The step of each frame in seconds. The tests count time in frames, 60 to the second, so another
// value here would shift their waits.
constexpr double kFrame = 1.0 / 60.0;

// Builds a node that has just a label. Pass false for one that must stay hidden until the game
// shows it.
inline Json Label(const std::string& name, bool active = true) {
    return {
        {"name", name}, {"active", active}, {"components", Json::array({Json{{"type", "Label"}}})}};
}

/// An end panel row: a label sliding in from the left.
inline Json Row(const std::string& name) {
    // The tween is switched off in the template, so the row rests at its end position, 0, until
    // something starts the 0.1 s slide from -600.
    return {{"name", name},
            {"position", {0, 0}},
            {"components", Json::array({Json{{"type", "Label"}}, Json{{"type", "TweenPosition"},
                                                                      {"enabled", false},
                                                                      {"from", {-600, 0}},
                                                                      {"to", {0, 0}},
                                                                      {"duration", 0.1f}}})}};
}

// Builds the whole "Game" template. Components name their nodes by paths from the template's root,
// such as "UI/Gauge/Bar", and the tests look up the same paths, so renaming or moving a node means
// changing it in both.
inline Json SceneJson() {
    // Nodes marked inactive, such as the countdown, the end panel and the rate prompt, are those
    // the tests expect to appear later. VehicleRow keeps its text in a child, unlike the other
    // rows: the tween sits on the parent, and hiding that parent hides the entire row.
    Json ui = Json::array({
        Json{{"name", "Left"}},
        Json{{"name", "Eject"}, {"active", false}},
        Json{{"name", "Start"}},
        Json{{"name", "Prop"}},
        Json{{"name", "PropDone"}},
        Json{{"name", "Gauge"},
             {"components", Json::array({Json{{"type", "ForceBar"},
                                              {"_BarSprite", "UI/Gauge/Bar"},
                                              {"_TxtStart", "UI/Gauge/Caption"},
                                              {"_TxtTapAndHold", "UI/Gauge/Hint"}}})},
             {"children",
              Json::array({Json{{"name", "Bar"},
                                {"components", Json::array({Json{{"type", "Image"},
                                                                 {"fillMethod", "horizontal"},
                                                                 {"fillAmount", 0}}})}},
                           Label("Caption"), Label("Hint")})}},
        Label("Score"),
        Label("Best"),
        Json{{"name", "CountDown"},
             {"active", false},
             {"components", Json::array({Json{{"type", "Label"}}, Json{{"type", "TweenScale"},
                                                                       {"enabled", false},
                                                                       {"from", {2, 2, 1}},
                                                                       {"to", {1, 1, 1}},
                                                                       {"duration", 0.3f}}})}},
        Json{{"name", "VehiclePanel"}, {"active", false}},
        Json{{"name", "SkinPanel"}, {"active", false}},
        Json{{"name", "End"},
             {"active", false},
             {"children",
              Json::array(
                  {Json{{"name", "Rows"},
                        {"components", Json::array({Json{{"type", "Grid"},
                                                         {"arrangement", "vertical"},
                                                         {"cellSize", {600, 60}}}})},
                        {"children",
                         Json::array(
                             {Row("Total"), Row("Dmg"), Row("Air"), Row("Flip"), Row("Bone"),
                              Json{{"name", "VehicleRow"},
                                   {"components", Json::array({Json{{"type", "TweenPosition"},
                                                                    {"enabled", false},
                                                                    {"from", {-600, 0}},
                                                                    {"to", {0, 0}},
                                                                    {"duration", 0.1f}}})},
                                   {"children", Json::array({Label("Text")})}},
                              Row("Coins")})}},
                   Json{{"name", "Buttons"},
                        {"components", Json::array({Json{{"type", "Grid"}}})},
                        {"children",
                         Json::array({Json{{"name", "Replay"}}, Json{{"name", "Back"}},
                                      Json{{"name", "X2"}}, Json{{"name", "Get1000"}}})}},
                   Json{{"name", "CoinStart"}, {"position", {100, -50}}}})}},
        Label("FreeCoins", false),
        Label("Balance"),
        Json{{"name", "CoinIcon"}, {"position", {800, 500}}},
        Json{{"name", "Coins"}},
        Json{{"name", "CoinPanel"}, {"active", false}, {"children", Json::array({Label("Num")})}},
        Json{{"name", "Rate"},
             {"active", false},
             {"children", Json::array({Json{{"name", "Rewarded"}}, Json{{"name", "Like"}}})}},
        Json{{"name", "Suggest"},
             {"active", false},
             {"children",
              Json::array(
                  {Label("Name"), Json{{"name", "Picture"},
                                       {"components", Json::array({Json{{"type", "Image"}}})}}})}},
        Json{{"name", "Pause"}, {"active", false}},
    });

    // The tween fields take a list of nodes, so even a single row is wrapped in an array: "Dmg"
    // becomes ["UI/End/Rows/Dmg"].
    auto rowTweens = [](const char* row) {
        return Json::array({std::string("UI/End/Rows/") + row});
    };
    // Keys must match the component's field names letter for letter, odd spellings included. The
    // values are scene paths, except the character's, which names a resource. The backdrop quad is
    // built in code and is therefore set by the fixture's constructor.
    Json run = {
        {"type", "GamePlayCTL"},
        {"_StickManPrefabs", {"@Characters/Stickman"}},
        {"_forceBar", "UI/Gauge"},
        {"_CameraFl", "MainCamera"},
        {"_ParentInstantiate", "World"},
        {"_AudioSourceGameNen", "Music"},
        {"_PnlVehicle", "UI/VehiclePanel"},
        {"_ButtonLeft", "UI/Left"},
        {"_ButtonEject", "UI/Eject"},
        {"_ButtonStart", "UI/Start"},
        {"_ButtonProp", "UI/Prop"},
        {"_ButtonPropDone", "UI/PropDone"},
        {"_PnlEndGame", "UI/End"},
        {"_PnlStickShop", "UI/SkinPanel"},
        {"_TxtCoinEarns", "UI/End/Rows/Coins"},
        {"_TxtDmgScore", "UI/End/Rows/Dmg"},
        {"_TxtAirTimeScore", "UI/End/Rows/Air"},
        {"_TxtFlipScore", "UI/End/Rows/Flip"},
        {"_TxtBoneBreakingScore", "UI/End/Rows/Bone"},
        {"_TxtVehicleBreakingScore", "UI/End/Rows/VehicleRow/Text"},
        {"_TxtTotalScore", "UI/End/Rows/Total"},
        {"_BtnGet1000Coin", "UI/End/Buttons/Get1000"},
        {"_BtnX2CoinEndGame", "UI/End/Buttons/X2"},
        {"_BtnBackToMenu", "UI/End/Buttons/Back"},
        {"_TxtBestScore", "UI/Best"},
        {"_TxtScore", "UI/Score"},
        {"_TxtCountDown", "UI/CountDown"},
        {"BtnReplay", "UI/End/Buttons/Replay"},
        {"_GridButtonBottom", "UI/End/Buttons"},
        {"_TranSinhTien", "UI/End/CoinStart"},
        {"_GridEndGameTxt", "UI/End/Rows"},
        {"__TweenTxtDmgScore", rowTweens("Dmg")},
        {"_TweenTxtAirTimeScore", rowTweens("Air")},
        {"_TweenFlipScore", rowTweens("Flip")},
        {"_TweenTxtBoneBreakingScore", rowTweens("Bone")},
        {"_TweenVehicleBreakingScore", rowTweens("VehicleRow")},
        {"_TweenTxtCoinEard", rowTweens("Coins")},
        {"_ParticleMng", "Effects"},
        {"_TxtCoin", "UI/FreeCoins"},
    };
    // Only one balance label is listed, so the payout tests need to watch just "UI/Balance". The
    // coin effect template is assigned in the fixture's constructor.
    Json menu = {{"type", "MainMenuCTL"},
                 {"_PnlPause", "UI/Pause"},
                 {"_LabelListCoin", {"UI/Balance"}},
                 {"_Pnlrate", "UI/Rate"},
                 {"_TxtRate", "UI/Rate/Rewarded"},
                 {"_TxtLikeus", "UI/Rate/Like"},
                 {"_ParentSinhCoinEffect", "UI/Coins"},
                 {"_tranSpriteCoin", "UI/CoinIcon"},
                 {"_PnlCoin", "UI/CoinPanel"},
                 {"_TxtNumCoin", "UI/CoinPanel/Num"}};
    // Only the fields of the map suggestion are wired, so tests can use this shop for suggestions
    // and for closing them.
    Json shop = {{"type", "LevelCTL"},
                 {"_PnlSuggestMap", "UI/Suggest"},
                 {"_ImgMapSuggest", "UI/Suggest/Picture"},
                 {"_TxtNameMapSuggest", "UI/Suggest/Name"}};
    // One effect that plays once and does not loop, placed under the particle registry as its
    // child.
    Json blood = {{"name", "Blood"},
                  {"components", Json::array({Json{{"type", "ParticleSystem"}, {"looping", false}},
                                              Json{{"type", "ParticleElement"}}})}};
    // "World" starts empty and receives the map copy. The camera's depth of -10 and size of 8 are
    // the numbers the camera test starts from, so change them together.
    return {
        {"name", "Game"},
        {"children",
         Json::array(
             {Json{{"name", "World"}},
              Json{{"name", "MainCamera"},
                   {"position", {0, 0, -10}},
                   {"components",
                    Json::array({Json{{"type", "Camera"}, {"orthographicSize", 8}, {"main", true}},
                                 Json{{"type", "CameraFl"}}})}},
              Json{{"name", "Effects"},
                   {"components", Json::array({Json{{"type", "ParticlesManager"}}})},
                   {"children", Json::array({blood})}},
              Json{{"name", "Music"}, {"components", Json::array({Json{{"type", "MusicPlayer"}}})}},
              Json{{"name", "UI"}, {"children", ui}},
              Json{{"name", "Run"}, {"components", Json::array({run})}},
              Json{{"name", "Menu"}, {"components", Json::array({menu})}},
              Json{{"name", "Mission"},
                   {"components", Json::array({Json{{"type", "MissionSet"}}})}},
              Json{{"name", "Shop"}, {"components", Json::array({shop})}}})}};
}

/// Flat ground, the backdrop centre, one authored prop (replaced by a fresh copy at "spot" on
/// every reset) and one prop place.
inline Json MapJson() {
    // The tests rely on these numbers. The ground box is 2 high and centred at -1, so its top lies
    // at y = 0, and it reaches from -200 to 200. A crate of size 1 placed at 0.5 stands exactly on
    // it. "spot" shares the authored crate's position but is turned by 15 degrees, so the angle
    // tells a fresh copy from the authored one.
    return {{"name", "TestMap"},
            {"components", Json::array({Json{{"type", "Map"},
                                             {"ID", 1},
                                             {"_PosiCenterToCreateBG", "bg"},
                                             {"_ZoonBornQuadBG", {40, 20, 0}},
                                             {"_ListTranForm", {"spot"}}}})},
            {"children",
             Json::array({Json{{"name", "ground"},
                               {"position", {0, -1}},
                               {"components",
                                Json::array({Json{{"type", "BoxCollider"}, {"size", {400, 2, 1}}},
                                             Json{{"type", "Ground"}}})}},
                          Json{{"name", "bg"}, {"position", {5, 8}}},
                          Json{{"name", "spot"}, {"position", {6, 0.5f}}, {"rotation", 15}},
                          Json{{"name", "authoredCrate"},
                               {"position", {6, 0.5f}},
                               {"components", Json::array({Json{{"type", "Prop"}}})}},
                          Json{{"name", "place"},
                               {"position", {10, 0.5f}},
                               {"components", Json::array({Json{{"type", "PropHolder"}}})}}})}};
}

// GoogleTest builds a new fixture object for each test, so engine, store and scene start fresh.
// The current preferences store and the language are shared by the whole process, so the
// constructor sets them and the destructor clears them.
class RunScene : public ::testing::Test {
  protected:
    // The order matters: component types are registered before a template names them, the store is
    // made current before the profile is created, and the physics world is attached before the
    // scene with its bodies is built.
    RunScene() : world(5) {
        RegisterAllComponents();
        eng::prefs::SetCurrent(&store);
        // Fixes the system language, so the tests do not depend on the machine they run on. Forget
        // then drops a language that an earlier test may have left behind.
        Func::SystemLanguageSource = [] { return std::string("English"); };
        GameLanguage::Forget();
        world.Attach(engine);
        // A fixed seed makes whatever draws on the engine's random numbers repeat from one run of
        // a test to the next.
        engine.random.Seed(5);
        // The profile gets a node of its own outside the scene, so the destructor has to destroy
        // it separately.
        profile = engine.CreateNode("Func")->AddComponent<Func>();
        // One crate template serves two purposes: it is the prefab for the map's "spot", and the
        // replay test also gives it to the prop place.
        crate = eng::resources::BuildTemplate(
            Json{{"name", "Crate"},
                 {"components", Json::array({Json{{"type", "Prop"}},
                                             Json{{"type", "BoxCollider"}, {"size", {1, 1, 1}}},
                                             Json{{"type", "Rigidbody"}, {"mass", 20}}})}},
            "tests/Crate");
        // This is the Map component of the template, not of a map in play. OpenMap hands it over,
        // and the run works on its own copy, found in MapCurrent.
        map = eng::resources::BuildTemplate(MapJson(), "tests/TestMap")->GetComponent<Map>();
        // The list has one prefab for the one entry in _ListTranForm. It is set on the template,
        // so it is in place before a copy is made.
        map->_PropPrefabs = {crate->GetComponent<Prop>()};
        quad = eng::resources::BuildTemplate(
            Json{{"name", "Quad"}, {"components", Json::array({Json{{"type", "QuadRenderer"}}})}},
            "tests/Quad");
        // The coin template is inactive, so a copy stays hidden until it is switched on.
        coin = eng::resources::BuildTemplate(
            Json{{"name", "Coin"},
                 {"active", false},
                 {"components",
                  Json::array({Json{{"type", "Image"}}, Json{{"type", "EffectCoin"}}})}},
            "tests/Coin");
        scene = engine.Instantiate(eng::resources::BuildTemplate(SceneJson(), "tests/Game"));
        run = scene->Find("Run")->GetComponent<GamePlayCTL>();
        // Templates built in code have no scene path, so they are assigned by hand. This must
        // happen before the frames below, which run the components' start-up.
        run->_QuadPrefabs = quad;
        menu = scene->Find("Menu")->GetComponent<MainMenuCTL>();
        menu->_EffectCoinPrefabs = coin->GetComponent<EffectCoin>();
        bar = scene->Find("UI/Gauge")->GetComponent<ForceBar>();
        cam = scene->Find("MainCamera")->GetComponent<CameraFl>();
        shop = scene->Find("Shop")->GetComponent<LevelCTL>();
        mission = scene->Find("Mission")->GetComponent<MissionSet>();
        // Every test thus begins two frames in, with no map open and no run started.
        Frames(2);  // start-up, and the balance labels' first refresh
    }
    // Goes backwards through the constructor: the nodes go first, while the physics world and the
    // store are still there for them.
    ~RunScene() override {
        engine.Destroy(scene);
        engine.Destroy(profile->node());
        // Destroy leaves the removal for later; flushing carries it out now, before the world is
        // detached.
        engine.FlushDestroyed();
        world.Detach();
        // The current store is a global pointer to a member of this fixture, so it must be cleared
        // before that member is gone.
        eng::prefs::SetCurrent(nullptr);
        GameLanguage::Forget();
    }

    void Frames(int n) {
        // Steps the engine by a fixed time, not by the real clock, so Frames(60) is one second of
        // game time however fast the test runs.
        for (int i = 0; i < n; ++i) engine.StepFrame(kFrame);
    }
    /// Enters the game view and builds the test map, as the level select does.
    void OpenMap(bool trial = false) {
        // StartGame comes first, then the map is built into the prepared view. Calling OpenMap
        // again begins a new run, which the tests with several cases use to start over; a pose
        // index set beforehand is kept.
        run->StartGame();
        run->_CreMap(map, trial);
        Frames(1);
    }
    /// Runs frames until the end panel has counted up and shows its buttons (at most `limit`).
    void FinishRun(int limit = 1200) {
        // This takes the normal way through the countdown, so the first 3 s, 180 frames, pass
        // before the panel opens. The default limit of 1200 frames is 20 s.
        run->_End();
        // Both conditions are needed: _IsComplete turns true when the countdown ends, while the
        // rows are still to count up, and the buttons begin active in the template, so they prove
        // nothing on their own.
        for (int i = 0; i < limit && !(run->_IsComplete && ButtonsShown()); ++i) Frames(1);
        // A failed assert leaves this helper but not the test that called it, so the test's later
        // checks still run and may fail as well.
        ASSERT_TRUE(run->_IsComplete);
        ASSERT_TRUE(ButtonsShown()) << "the count-up never finished";
    }
    // Either button will do, because an ordinary map ends with Replay and a trial map with Back.
    bool ButtonsShown() const {
        return scene->Find("UI/End/Buttons/Replay")->ActiveSelf() ||
               scene->Find("UI/End/Buttons/Back")->ActiveSelf();
    }
    eng::Label* LabelAt(const std::string& path) const {
        // The path starts below the scene's root, as in "UI/End/Rows/Dmg". The node must exist,
        // since the result of Find is used without a check.
        return scene->Find(path)->GetComponent<eng::Label>();
    }
    /// The current language's word for a key (the tests do not fix the wording).
    static std::string Word(const char* key) { return GameLanguage::getText(key); }
    // Asks for the node and its parents together: a row that is active itself still counts as
    // hidden while the end panel is closed. The path must exist here too.
    bool Shown(const std::string& path) const { return scene->Find(path)->ActiveInHierarchy(); }
    /// Every distinct non-empty text a label shows (while it is shown) as `frames` frames run.
    std::vector<std::string> Watch(eng::Label* label, int frames) {
        // Only neighbouring repeats are merged, so a text that comes back later is listed again:
        // 3, 2, 3 gives three entries.
        std::vector<std::string> seen;
        for (int i = 0; i < frames; ++i) {
            // The frame runs before the label is read, so the text at the time of the call is seen
            // only if it survives that frame.
            Frames(1);
            // Skipping hidden labels lets a caller start watching at _End: the countdown adds
            // nothing to a row's list until the panel opens.
            if (!label->node()->ActiveInHierarchy() || label->text.empty()) continue;
            if (seen.empty() || seen.back() != label->text) seen.push_back(label->text);
        }
        return seen;
    }

    // Members are destroyed in reverse order, so the engine, declared first, outlives the world
    // and the store.
    eng::Engine engine;
    eng::PhysicsWorld world;
    // Keeps the preferences in memory, so a test neither reads nor leaves saved data. It also
    // counts the requests for a last-good copy, which the payout test compares.
    eng::MemoryPrefsStore store;
    Func* profile = nullptr;
    // The crate, like the quad, coin and map below, points to a template and not to a node in the
    // scene; the destructor leaves all four alone.
    eng::Node* crate = nullptr;
    eng::Node* quad = nullptr;
    eng::Node* coin = nullptr;
    Map* map = nullptr;
    // The root of the instantiated scene. The component pointers below lead into it, so they are
    // valid only until the destructor destroys it.
    eng::Node* scene = nullptr;
    GamePlayCTL* run = nullptr;
    MainMenuCTL* menu = nullptr;
    ForceBar* bar = nullptr;
    CameraFl* cam = nullptr;
    LevelCTL* shop = nullptr;
    MissionSet* mission = nullptr;
};

}  // namespace run_test
