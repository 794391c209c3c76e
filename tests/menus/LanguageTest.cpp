// Languages: the file rules, the fallback to English, the language button's cycle, labels that
// follow a change (also those hidden during it), the mission texts, and every key the scene and
// the code use present in all three language files.
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "engine/core/Resources.h"
#include "menus/UITextLanguageUpdate.h"
#include "progression/ProgressionScene.h"

namespace progression_test {

namespace {
std::string InFile(const std::string& language, const char* key) {
    return GameLanguage::loadLanguage(language).getText(key);
}
}  // namespace

TEST(GameLanguageFile, AByteOrderMarkIsNotPartOfTheFirstKey) {
    GameLanguage::GameTexts t = GameLanguage::Parse("\xEF\xBB\xBFScore|Punkte\nA|x|y\n");
    EXPECT_EQ(t.getText("score"), "Punkte");
    EXPECT_EQ(t.getText("a"), "x");
    EXPECT_EQ(GameLanguage::Parse("\xEF\xBB\xBF").values.size(), 0u);
}

using LanguageTest = ProgressionScene;

TEST_F(LanguageTest, AnUnknownLanguageReadsEnglishAndTheButtonCyclesFromSpanish) {
    Launch();
    profile->Language("French");
    GameLanguage::Forget();
    EXPECT_EQ(Word("Settings"), InFile("English", "Settings"));
    EXPECT_NE(InFile("Spanish", "Settings"), InFile("English", "Settings"));

    const char* expected[] = {"Spanish", "Russian", "English", "Spanish"};
    for (const char* name : expected) {
        language->ChangeLanguage();
        EXPECT_EQ(profile->Language(), name);
        EXPECT_EQ(LabelAt("UI/Language")->text, name) << "shown as stored";
        EXPECT_EQ(Word("Settings"), InFile(name, "Settings"));
    }
}

TEST_F(LanguageTest, ShownLabelsHiddenLabelsAndMissionTextsFollowAChange) {
    Launch("2026-03-03");
    profile->Language("English");
    GameLanguage::Forget();
    shop->BackDaily();                 // the menu shows
    At("UI/Hidden")->SetActive(true);  // the settings, opened once and closed again
    Frames(1);
    EXPECT_EQ(LabelAt("UI/Hidden/Title")->text, InFile("English", "Settings"));
    At("UI/Hidden")->SetActive(false);
    EXPECT_EQ(LabelAt("UI/Menu/Play")->text, InFile("English", "Play"));
    profile->MissionSaveName("Flips");
    profile->OneTimeMission(-1);
    profile->MissionSaveEndCount(9);
    mission->SetTextLanguagleMission();

    language->ChangeLanguage();  // Spanish
    language->ChangeLanguage();  // Russian
    EXPECT_EQ(LabelAt("UI/Menu/Play")->text, InFile("Russian", "Play"));
    EXPECT_EQ(LabelAt("UI/Mission/Text")->text,
              InFile("Russian", "Do") + " 9 " + InFile("Russian", "flips"));
    // A panel hidden during the change shows the new language when it is opened.
    EXPECT_EQ(LabelAt("UI/Hidden/Title")->text, InFile("English", "Settings"));
    At("UI/Hidden")->SetActive(true);
    EXPECT_EQ(LabelAt("UI/Hidden/Title")->text, InFile("Russian", "Settings"));

    auto* play = At("UI/Menu/Play")->GetComponent<UITextLanguageUpdate>();
    play->SetStringThem("> ", true);
    EXPECT_EQ(LabelAt("UI/Menu/Play")->text, "> " + InFile("Russian", "Play"));
    play->SetStringThem("!", false);
    EXPECT_EQ(LabelAt("UI/Menu/Play")->text, InFile("Russian", "Play") + "!");
}

/// Every key the labels of the scenes (the game, loading and house advert scenes) carry and
/// every key the code asks for.
std::set<std::string> KeysInUse() {
    std::set<std::string> keys;
    std::function<void(const eng::Json&)> walk = [&](const eng::Json& n) {
        for (const eng::Json& c : n.value("components", eng::Json::array()))
            if (c.value("type", "") == "UITextLanguageUpdate") keys.insert(c.value("textID", ""));
        for (const eng::Json& child : n.value("children", eng::Json::array())) walk(child);
    };
    auto scene = eng::resources::LoadText("Scenes/Game");
    EXPECT_TRUE(scene) << "no game scene";
    if (scene) walk(eng::Json::parse(*scene));
    EXPECT_GT(keys.size(), 30u) << "the scene's captions carry their keys";
    for (const char* other : {"Scenes/Loading", "Scenes/HouseAds"}) {
        size_t before = keys.size();
        auto text = eng::resources::LoadText(other);
        EXPECT_TRUE(text) << other;
        if (text) walk(eng::Json::parse(*text));
        EXPECT_GT(keys.size(), before) << other << " has captions with keys of their own";
    }
    // Keys the code spells out where it asks for them.
    std::regex asked(R"re(getText\("([^"]+)"\))re");
    for (const auto& f :
         std::filesystem::recursive_directory_iterator(WRECKDOLL_SOURCE_DIR "/src")) {
        if (f.path().extension() != ".cpp") continue;
        std::ifstream in(f.path());
        std::stringstream text;
        text << in.rdbuf();
        std::string s = text.str();
        for (std::sregex_iterator m(s.begin(), s.end(), asked), end; m != end; ++m)
            keys.insert((*m)[1]);
    }
    // Keys the code builds from tables: the mission sentences and the bone mission's parts.
    for (const char* k : {"Score", "Flips",    "Times",   "Parts",        "Seconds",
                          "Start", "Reset",    "Random",  "Coin",         "Day",
                          "Get",   "Points",   "Break",   "bones",        "Do",
                          "flips", "Hold",     "seconds", "vehicleparts", "pointswithoutvehicle",
                          "Reach", "velocity", "atonce",  "Leg",          "Arm",
                          "Spine", "Head"})
        keys.insert(k);
    return keys;
}

TEST(LanguageFiles, EveryKeyTheSceneAndTheCodeUseIsInAllThreeLanguages) {
    std::set<std::string> keys = KeysInUse();
    for (const char* language : {"English", "Spanish", "Russian"}) {
        SCOPED_TRACE(language);
        std::string content = GameLanguage::loadLanguageFile(language);
        ASSERT_FALSE(content.empty()) << "no file Language/" << language;
        GameLanguage::GameTexts t = GameLanguage::Parse(content);
        for (const std::string& key : keys) EXPECT_FALSE(t.getText(key).empty()) << key;
    }
    // Spanish and Russian are translated, not copies of the English file.
    int same = 0;
    for (const std::string& key : keys)
        same += InFile("Spanish", key.c_str()) == InFile("English", key.c_str());
    EXPECT_LT(same, 4) << "keys left in English in the Spanish file";
}

}  // namespace progression_test
