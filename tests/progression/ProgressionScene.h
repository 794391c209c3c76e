// A small game scene for the progression tests: engine on the test clock, a profile on an
// in-memory store that outlives "launches" of the scene, the main menu, the mission panel and
// its start banner, the seven-entry daily panel, the language button and a few localised labels.
// Rewarded videos come from a fake advertising network the test controls.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/data/MemoryPrefsStore.h"
#include "engine/data/Prefs.h"
#include "engine/platform/LocalDate.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/GameRuntime.h"
#include "menus/GameLanguage.h"
#include "menus/LanguageCTL.h"
#include "menus/LevelCTL.h"
#include "menus/MainMenuCTL.h"
#include "profile/Func.h"
#include "progression/DailyBonus.h"
#include "progression/MissionSet.h"
#include "services/FakeNetwork.h"
#include "services/ServiceComponents.h"

namespace progression_test {

using eng::Json;

// Pushes the elements one by one, so the result is an array whatever their number: one component
// gives an array of one, and an empty list gives an empty array.
inline Json Comps(std::initializer_list<Json> c) {
    Json a = Json::array();
    for (const Json& j : c) a.push_back(j);
    return a;
}
// Every node of the test scene goes through here, with its components and children kept in the
// order given. That order matters where code looks at a child's position, as with the cover inside
// a daily gift.
inline Json Node(const std::string& name, Json comps = Json::array(), Json children = Json::array(),
                 bool active = true) {
    return {{"name", name}, {"active", active}, {"components", comps}, {"children", children}};
}
// The label starts with a fixed placeholder, so a test can tell whether something has written to
// it since. A localising component is added only for a non-empty key; without one, the text is
// left to the controllers that hold the label's path.
inline Json LabelNode(const std::string& name, const std::string& key = "", bool active = true) {
    Json c = Comps({Json{{"type", "Label"}, {"text", "scene text"}}});
    if (!key.empty()) c.push_back(Json{{"type", "UITextLanguageUpdate"}, {"textID", key}});
    return Node(name, c, Json::array(), active);
}
// `extra` must be an array of component objects, which are appended after the Image itself.
// Passing a single bare object would iterate over its values instead and build broken entries.
inline Json ImageNode(const std::string& name, Json extra = Json::array(), bool active = true) {
    Json c = Comps({Json{{"type", "Image"}, {"size", {100, 100}}}});
    for (auto& e : extra) c.push_back(e);
    return Node(name, c, Json::array(), active);
}

/// One daily entry: caption, coin picture, and the gift picture under a parent whose first
/// child is the cover shown while the gift is hidden.
inline Json DayEntry(int day) {
    // Component fields refer to nodes by path from the scene root, so this prefix must match where
    // SceneJson hangs the entry. For day 3 the coin is "UI/Daily/Day3/Coin" and the gift picture
    // "UI/Daily/Day3/Gift/Picture". The alpha tween field gets the bare prefix because that tween
    // sits on the entry's own node.
    std::string p = "UI/Daily/Day" + std::to_string(day);
    return Node(
        "Day" + std::to_string(day),
        Comps({Json{{"type", "TweenAlpha"}, {"enabled", false}, {"from", 1}, {"to", 0.5}},
               Json{{"type", "DailyBonus"},
                    {"_TxtNameGift", p + "/Caption"},
                    {"_ImgCoin", p + "/Coin"},
                    {"_ImgGiftKhac", p + "/Gift/Picture"},
                    {"_TweenAlPhaIfDaily", p}}}),
        Json::array(
            {LabelNode("Caption"), ImageNode("Coin"),
             Node("Gift", Json::array(),
                  Json::array(
                      {ImageNode("Shadow", Json::array(), day == 7),
                       ImageNode("Picture",
                                 Json::array({Json{{"type", "TweenScale"}, {"enabled", false}},
                                              Json{{"type", "TweenRotation"}, {"enabled", false}}}),
                                 false)}))}));
}

// Builds the visible tree first and then the controllers that point into it by path. Renaming or
// moving a node here means changing the same path in the controller fields below and in the
// DailyBonus fields from DayEntry.
inline Json SceneJson() {
    Json days = Json::array();
    Json entries = Json::array();
    for (int d = 1; d <= 7; ++d) {
        days.push_back(DayEntry(d));
        entries.push_back("UI/Daily/Day" + std::to_string(d));
    }
    // The button row becomes the eighth child of the daily panel, but is not added to `entries`,
    // so the shop's list still holds just the seven days.
    days.push_back(Node("Buttons", Comps({Json{{"type", "Grid"}}}),
                        Json::array({Node("Receive"), Node("X2")})));
    // The panels Menu, Showcase, Daily, Hidden and CoinPanel start inactive, so a test can see
    // which of them the controllers open. Hidden holds an active label under an inactive parent, a
    // case of localised text that is not on screen.
    Json ui = Json::array({
        Node("Menu", Json::array(), Json::array({LabelNode("Play", "Play")}), false),
        Node("Showcase", Json::array(), Json::array(), false),
        Node("Daily", Json::array(), days, false),
        Node("Hidden", Json::array(), Json::array({LabelNode("Title", "Settings")}), false),
        LabelNode("Language"),
        LabelNode("Balance"),
        Node("CoinIcon"),
        Node("Coins"),
        Node("CoinPanel", Json::array(), Json::array({LabelNode("Num")}), false),
        Node("Mission", Json::array(),
             Json::array({LabelNode("Text"), LabelNode("Count"), LabelNode("Reward"),
                          ImageNode("Bar"), Node("Receive", Json::array(), Json::array(), false),
                          Node("X2", Json::array(), Json::array(), false), LabelNode("X2Coin"),
                          ImageNode("Coin")})),
        Node("Banner",
             Comps({Json{{"type", "TweenScale"},
                         {"enabled", false},
                         {"from", {0, 0, 1}},
                         {"to", {1, 1, 1}},
                         {"duration", 0.2}}}),
             Json::array({LabelNode("Text"), LabelNode("Count"), ImageNode("Bar")})),
    });
    Json menu = {{"type", "MainMenuCTL"},
                 {"_PnlMainMenu", "UI/Menu"},
                 {"_PnlAnimShowMainMenu", "UI/Showcase"},
                 {"_LabelListCoin", {"UI/Balance"}},
                 {"_ParentSinhCoinEffect", "UI/Coins"},
                 {"_tranSpriteCoin", "UI/CoinIcon"},
                 {"_PnlCoin", "UI/CoinPanel"},
                 {"_TxtNumCoin", "UI/CoinPanel/Num"}};
    Json mission = {{"type", "MissionSet"},
                    {"_TxtMission", "UI/Mission/Text"},
                    {"_TxtCount", "UI/Mission/Count"},
                    {"_TxtRewardCoin", "UI/Mission/Reward"},
                    {"_TxtMissionStartGame", "UI/Banner/Text"},
                    {"_TxtCountStartGame", "UI/Banner/Count"},
                    {"_ImgFill", "UI/Mission/Bar"},
                    {"_ImgFillStart", "UI/Banner/Bar"},
                    {"BtnX2CoinCompleteMission", "UI/Mission/X2"},
                    {"BtnReceive", "UI/Mission/Receive"},
                    {"_TxtX2Coin", "UI/Mission/X2Coin"},
                    {"_PnlMissionStart", "UI/Banner"},
                    {"_SpriteCoin", "UI/Mission/Coin"}};
    // The coin list has seven amounts, as many as there are daily entries; keep the two the same
    // length. The shadow path leads to day 7, whose cover is the only one built active.
    Json shop = {{"type", "LevelCTL"},
                 {"_ImgMap", {"sprites/maps/Playground", "sprites/maps/Quarry"}},
                 {"_AllDailyBonus", entries},
                 {"CoinDaiLy", {200, 100, 150, 200, 250, 300, 500}},
                 {"_PnlDaiLyBonus", "UI/Daily"},
                 {"_SpriteGift", "sprites/ui/icons/gift"},
                 {"_SpriteShadowGift", "UI/Daily/Day7/Gift/Shadow"},
                 {"BtnRecieve", "UI/Daily/Buttons/Receive"},
                 {"BtnX2Recieve", "UI/Daily/Buttons/X2"},
                 {"_ParentBtnRecieve", "UI/Daily/Buttons"}};
    Json language = {{"type", "LanguageCTL"}, {"_TxtLanguageChange", "UI/Language"}};
    // The controllers are siblings of UI under the root, so "Menu", "Mission" and "Language" name
    // controller nodes, while "UI/Menu", "UI/Mission" and "UI/Language" name what they drive.
    return Node("Game", Json::array(),
                Json::array({Node("UI", Json::array(), ui), Node("Menu", Comps({menu})),
                             Node("Mission", Comps({mission})), Node("Shop", Comps({shop})),
                             Node("Language", Comps({language}))}));
}

/// The IDs first, first + 1, ..., first + count - 1.
inline std::vector<int> All(int first, int count) {
    // All(4, 3) gives 4, 5, 6; a count of zero or less gives an empty list.
    std::vector<int> ids;
    for (int i = 0; i < count; ++i) ids.push_back(first + i);
    return ids;
}

// Each test gets its own engine, store and template. Launch replaces the running scene and profile
// with fresh copies while the store stays, so whatever was saved in one launch can be read in the
// next. The component pointers may be used only between a Launch and the following Close.
class ProgressionScene : public ::testing::Test {
  protected:
    // Registration comes first because the template names its components by type string. The
    // system language is pinned to English and the random generator gets a fixed seed, so results
    // do not depend on the machine or on earlier tests.
    ProgressionScene() {
        RegisterAllComponents();
        eng::prefs::SetCurrent(&store);
        Func::SystemLanguageSource = [] { return std::string("English"); };
        GameLanguage::Forget();
        engine.random.Seed(7);
        templ = eng::resources::BuildTemplate(SceneJson(), "tests/Progression");
    }
    // Close runs while the store is still current, so components being destroyed can still reach
    // it. The current store, the language state and the date variable are process-wide and would
    // otherwise leak into the next test, the first as a dangling pointer.
    ~ProgressionScene() override {
        Close();
        eng::prefs::SetCurrent(nullptr);
        GameLanguage::Forget();
        unsetenv(eng::platform::kTodayEnv);
    }

    /// Starts the game scene on `date` ("YYYY-MM-DD"), as a launch of the game would.
    void Launch(const std::string& date = "2026-03-03") {
        Close();
        // The date is set before any node exists, so code that reads it during creation already
        // sees it. The last argument lets a second launch replace the date of the first.
        setenv(eng::platform::kTodayEnv, date.c_str(), 1);
        // The profile node is created before the scene, so it is already there when the
        // controllers are instantiated.
        profileNode = engine.CreateNode("Func");
        profile = profileNode->AddComponent<Func>();
        scene = engine.Instantiate(templ);
        menu = scene->Find("Menu")->GetComponent<MainMenuCTL>();
        mission = scene->Find("Mission")->GetComponent<MissionSet>();
        shop = scene->Find("Shop")->GetComponent<LevelCTL>();
        language = scene->Find("Language")->GetComponent<LanguageCTL>();
        Frames(2);
    }
    void Close() {
        // `scene` doubles as the mark of an open launch. This makes the call harmless before the
        // first Launch and in the destructor of a test that never launched.
        if (!scene) return;
        engine.Destroy(scene);
        engine.Destroy(profileNode);
        // Flushing at once means the old nodes are gone before Launch creates their successors in
        // the same call.
        engine.FlushDestroyed();
        scene = nullptr;
    }
    /// A fake advertising network with a rewarded video ready.
    FakeNetwork* Adverts() {
        auto fake = std::make_unique<FakeNetwork>();
        // The raw pointer has to be taken before the move, which leaves `fake` empty. It is what
        // the test uses to steer the network afterwards.
        FakeNetwork* net = fake.get();
        CreateServiceRoot(engine, std::move(fake));
        Frames(1);
        net->Loaded(AdKind::Rewarded);
        return net;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.StepFrame(1.0 / 60.0);
    }
    // Adding one half rounds to the nearest frame instead of cutting off: 0.2 s is 12 frames, and
    // 0.03 s, or 1.8 frames, becomes 2.
    void Seconds(double s) { Frames(int(s * 60 + 0.5)); }
    // Needs a launched scene. LabelAt, Shown and Day use the result unchecked, so their paths must
    // exist.
    eng::Node* At(const std::string& path) const { return scene->Find(path); }
    eng::Label* LabelAt(const std::string& path) const {
        return At(path)->GetComponent<eng::Label>();
    }
    // Takes the parents into account: as built, "UI/Hidden/Title" is active itself but does not
    // count as shown, because its panel is inactive.
    bool Shown(const std::string& path) const { return At(path)->ActiveInHierarchy(); }
    DailyBonus* Day(int d) const {
        return At("UI/Daily/Day" + std::to_string(d))->GetComponent<DailyBonus>();
    }
    static std::string Word(const char* key) { return GameLanguage::getText(key); }
    eng::Engine engine;
    eng::MemoryPrefsStore store;
    // Built once per test and only copied by Launch, so each launch starts from the same authored
    // state.
    eng::Node* templ = nullptr;
    eng::Node* profileNode = nullptr;
    eng::Node* scene = nullptr;
    Func* profile = nullptr;
    MainMenuCTL* menu = nullptr;
    MissionSet* mission = nullptr;
    LevelCTL* shop = nullptr;
    LanguageCTL* language = nullptr;
};

}  // namespace progression_test
