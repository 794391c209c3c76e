// The profile gateway on the real SQLite store, and the catalogue lookups.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/data/MemoryPrefsStore.h"
#include "engine/data/Prefs.h"
#include "engine/data/PrefsTestSupport.h"
#include "engine/data/SqlitePrefsStore.h"
#include "engine/platform/SystemLanguage.h"
#include "profile/Func.h"

using eng::Json;

namespace {

// Members are destroyed in reverse order: the engine with its nodes goes first, then the store,
// then the directory that holds the store's file. Keep the declarations in this order.
class FuncTest : public ::testing::Test {
  protected:
    void SetUp() override { Open(); }
    // The current store and the language source are globals that outlive the fixture. Without this
    // reset, a later test would find a pointer to a destroyed store or the language of an earlier
    // case.
    void TearDown() override {
        eng::prefs::SetCurrent(nullptr);
        Func::SystemLanguageSource = [] { return eng::platform::SystemLanguage(); };
    }
    // Works both as first open and as restart: the path stays the same within a test, so whatever
    // was saved is read back from disk.
    void Open() {
        // The old store is released before the new one opens the same file. Assignment alone would
        // build the new store while the old one was still open.
        store.reset();
        store = std::make_unique<eng::SqlitePrefsStore>(
            eng::SqlitePrefsOptions{dir.File("profile.db"), 128, true});
        // The new store is a different object, so the global pointer has to be renewed after each
        // reopening.
        eng::prefs::SetCurrent(store.get());
    }
    /// A game start: the component wakes, loads the catalogue and runs the first-launch step.
    Func* Launch(const std::string& deviceLanguage) {
        // Set before the component is added, because the first-launch step reads the language as
        // the component wakes. The string is captured by value, so the source stays usable after
        // this call returns.
        Func::SystemLanguageSource = [deviceLanguage] { return deviceLanguage; };
        return engine.CreateNode("Func")->AddComponent<Func>();
    }
    wdtest::TempDir dir;
    std::unique_ptr<eng::SqlitePrefsStore> store;
    eng::Engine engine;
};

TEST_F(FuncTest, FreshInstallReadsTheDefaults) {
    Func* f = Launch("English");
    EXPECT_EQ(Func::_instance, f);
    EXPECT_EQ(f->MapUnLock(), std::vector<int>{1});
    EXPECT_EQ(f->StickUnLock(), std::vector<int>{1});
    EXPECT_EQ(f->PropUnLock(), std::vector<int>{0});
    EXPECT_EQ(f->VehicleUnLock(), std::vector<int>{0});
    EXPECT_EQ(f->Coin(), 0.0f);
    EXPECT_EQ(f->Sound(), 1.0f);
    EXPECT_EQ(f->Slow(), 1.0f);
    EXPECT_EQ(f->StickManCurrent(), 1.0f);
    EXPECT_EQ(f->OneTimeMission(), -1);
    EXPECT_EQ(f->CoinGetAfterCompleteMission(), 10);
    EXPECT_FALSE(f->IsRate());
    // An absent list reads as one empty string, not as an empty vector, so callers cannot use
    // empty() to detect it.
    EXPECT_EQ(f->DailyReward(), std::vector<std::string>{""});
    EXPECT_EQ(f->GetBestScore(7), 0);
    EXPECT_EQ(f->MissionSaveName(), "");
    EXPECT_EQ(f->DaillyIdGift(), 0);
    // Only the marker and the language were written.
    EXPECT_EQ(store->GetString("New", ""), "Choi Lan dau ne");
    // Coin() was read above and gave its default of 0, yet the key is still absent: reading does
    // not store the default.
    EXPECT_EQ(store->HasKey("Coin"), eng::PrefStatus::Absent);
}

TEST_F(FuncTest, FirstLaunchLanguageAndSecondLaunchChangesNothing) {
    // `written` is the status of the Language key after the first launch, and `reads` is what the
    // getter returns. For German nothing is stored and the getter falls back to English.
    struct Case {
        const char* device;
        eng::PrefStatus written;
        const char* reads;
    };
    for (Case c : {Case{"German", eng::PrefStatus::Absent, "English"},
                   Case{"Spanish", eng::PrefStatus::Ok, "Spanish"},
                   Case{"Russian", eng::PrefStatus::Ok, "Russian"}}) {
        // Removes the marker of the previous case too, so each device language goes through a real
        // first launch.
        store->EraseAll();
        Func* f = Launch(c.device);
        EXPECT_EQ(store->HasKey("Language"), c.written) << c.device;
        EXPECT_EQ(f->Language(), c.reads) << c.device;
        f->Coin(250);
        f->MapUnLock({1, 3});
        // The first component has to be gone before Open() replaces the store and a second one
        // wakes.
        engine.Destroy(f->node());
        engine.FlushDestroyed();

        Open();  // a restart, with the device language changed meanwhile
        // Spanish differs from the expected result of the German and Russian cases, so repeating
        // the first-launch step would show up there. In the Spanish case only the coins and maps
        // can reveal it.
        Func* again = Launch("Spanish");
        EXPECT_EQ(again->Language(), c.reads) << c.device;
        EXPECT_EQ(again->Coin(), 250.0f);
        EXPECT_EQ(again->MapUnLock(), (std::vector<int>{1, 3}));
        engine.Destroy(again->node());
        engine.FlushDestroyed();
    }
}

TEST_F(FuncTest, EncodingsAndKeys) {
    Func* f = Launch("English");
    // The order given is the order stored and read back; nothing sorts the list.
    f->MapUnLock({1, 3, 2});
    EXPECT_EQ(store->GetString("MapUnLock", ""), "1-3-2");
    EXPECT_EQ(f->MapUnLock(), (std::vector<int>{1, 3, 2}));
    f->VehicleUnLock({0, 5, 5});
    EXPECT_EQ(f->VehicleUnLock(), (std::vector<int>{0, 5, 5}));  // duplicates stay

    f->SetBestScore(7, 120);
    EXPECT_EQ(store->GetInt("BestScore7", 0), 120);
    EXPECT_EQ(f->GetBestScore(7), 120);

    // The stored key has "Stick" in it although the method name does not. Saved counts are found
    // by this exact text, so changing the key would lose them.
    f->SetWatchVideoVehicleShop(5, 3);
    EXPECT_EQ(store->GetInt("WatchVideoStickVehicleShop5", 0), 3);
    EXPECT_EQ(store->HasKey("WatchVideoVehicleShop5"), eng::PrefStatus::Absent);
    f->SetWatchVideoPropShop(2, 4);
    EXPECT_EQ(store->GetInt("WatchVideoStickPropShop2", 0), 4);
    f->SetWatchVideoStickShop(9, 1);
    EXPECT_EQ(f->GetWatchVideoStickShop(9), 1);

    // A positive value is not enough to count as rated: 0.5 reads as false. The setter writes 1
    // for true and -1 for false, never 0.
    store->SetFloat("Rate", 0.5f);
    EXPECT_FALSE(f->IsRate());
    f->IsRate(true);
    EXPECT_EQ(store->GetFloat("Rate", 0), 1.0f);
    EXPECT_TRUE(f->IsRate());
    f->IsRate(false);
    EXPECT_EQ(store->GetFloat("Rate", 0), -1.0f);

    // The empty middle element becomes two dashes in a row. Splitting has to keep it, or "3" would
    // move from index 2 to index 1.
    f->DailyReward({"1", "", "3"});
    EXPECT_EQ(store->GetString("DailyReward", "?"), "1--3");
    EXPECT_EQ(f->DailyReward(), (std::vector<std::string>{"1", "", "3"}));
}

// The first-launch step has to tell a marker that is truly absent from one that could not be read
// or was lost. Only the first case is a new player.
TEST_F(FuncTest, UnreadableOrRecoveredStoresAreNeverErased) {
    eng::MemoryPrefsStore memory;
    eng::prefs::SetCurrent(&memory);
    // Coins without a marker: judged by the marker alone, this store would look like a fresh
    // install.
    memory.SetFloat("Coin", 900);
    wdtest::LogCapture capture;

    memory.SetFailing(true);  // every access errors: the marker cannot be read
    Launch("English");
    // Switched off before checking, since the check's own read would fail as well.
    memory.SetFailing(false);
    EXPECT_EQ(memory.GetFloat("Coin", 0), 900.0f);

    memory.SetRecovered(true);  // the marker was lost with a damaged page
    Launch("English");
    EXPECT_EQ(memory.GetFloat("Coin", 0), 900.0f);
    // After a recovery the marker is written again while the coins stay, so the next launch is an
    // ordinary one.
    EXPECT_EQ(memory.GetString("New", ""), "Choi Lan dau ne");
    EXPECT_GE(capture.errors.size(), 2u);
}

// [SECTION] catalogue

class CatalogueTest : public ::testing::Test {
  protected:
    eng::MemoryPrefsStore memory;
    eng::Engine engine;
    // Owned by its node in the engine, so it is valid only as long as the engine is.
    Func* func = nullptr;
    void SetUp() override {
        eng::prefs::SetCurrent(&memory);
        func = engine.CreateNode("Func")->AddComponent<Func>();
    }
    void TearDown() override { eng::prefs::SetCurrent(nullptr); }
};

TEST_F(CatalogueTest, ShippedFilesFollowTheSchema) {
    ASSERT_GE(func->_AllMapCount(), 10);
    ASSERT_GE(func->_AllPropCount(), 10);
    ASSERT_GE(func->_AllStickShopCount(), 10);
    ASSERT_EQ(func->_AllVehicleCount(), 19);
    // Map and skin IDs run from 1, prop and vehicle IDs from 0. Each ID up to the count must
    // resolve, so a gap in a data file fails here.
    for (int id = 1; id <= func->_AllMapCount(); ++id) {
        const Json* m = func->NodeMap(id);
        ASSERT_NE(m, nullptr) << "map " << id;
        eng::Vec3 p;
        EXPECT_TRUE(Func::ParsePosi(Func::EntryText(m, "Posi"), p)) << "map " << id;
        EXPECT_FALSE(Func::EntryText(m, "LevelName").empty());
        // Map 1 is free, which fits the default unlock list {1}. Each later map must cost strictly
        // more than the one before, so equal prices fail too.
        if (id == 1)
            EXPECT_EQ(Func::EntryInt(m, "Coin"), 0);
        else
            EXPECT_GT(Func::EntryInt(m, "Coin"), Func::EntryInt(func->NodeMap(id - 1), "Coin"));
    }
    for (int id = 0; id < func->_AllPropCount(); ++id) {
        const Json* p = func->NodeProp(id);
        ASSERT_NE(p, nullptr) << "prop " << id;
        eng::Vec3 v;
        EXPECT_TRUE(Func::ParsePosi(Func::EntryText(p, "PosiInShop"), v)) << "prop " << id;
    }
    for (int id = 1; id <= func->_AllStickShopCount(); ++id)
        ASSERT_NE(func->NodeStickShop(id), nullptr) << "skin " << id;
    const std::pair<int, const char*> showcase[] = {
        {13, "Vespa"}, {14, "Moto"}, {15, "Moto 2"}, {17, "Truck"}};
    for (auto [id, name] : showcase)
        EXPECT_EQ(Func::EntryText(func->NodeVehicleShop(id), "NameVehicle"), name);
    for (int id = 0; id < func->_AllVehicleCount(); ++id) {
        const Json* v = func->NodeVehicleShop(id);
        ASSERT_NE(v, nullptr) << "vehicle " << id;
        eng::Vec3 p;
        EXPECT_TRUE(Func::ParsePosi(Func::EntryText(v, "PosiInShop"), p)) << "vehicle " << id;
        // This call also sets nodeName to the matching row, which the next check reads. A vehicle
        // without its own poses would leave the previous row there, and the names would differ.
        std::vector<std::string> poses = func->StringNamePose(Func::EntryText(v, "NameVehicle"));
        EXPECT_EQ(Func::EntryText(&func->nodeName, "Name"), Func::EntryText(v, "NameVehicle"));
        EXPECT_GE(poses.size(), 3u) << "vehicle " << id;
    }
    EXPECT_EQ(func->StringNamePose("None").front(), "1_Stand_NoVehicleNeck");
    // Zero and count + 1 are the nearest IDs outside the range; both give null instead of a
    // neighbouring entry.
    EXPECT_EQ(func->NodeMap(0), nullptr);
    EXPECT_EQ(func->NodeMap(func->_AllMapCount() + 1), nullptr);
}

TEST_F(CatalogueTest, PoseLookupsUseTheLastMatchAndFallBack) {
    func->PoseStick = Json::parse(R"([
        {"Name": "Moto", "NameAnim": "a-b"},
        {"Name": "Solo", "NameAnim": "only"},
        {"Name": "Moto", "NameAnim": "x-y-z"}])");
    // Clears the remembered row, so the first lookup has no earlier match to return.
    func->nodeName = nullptr;
    wdtest::LogCapture capture;
    EXPECT_TRUE(func->StringNamePose("Nobody").empty());  // nothing to fall back on yet
    EXPECT_EQ(func->StringNamePose("Moto"), (std::vector<std::string>{"x", "y", "z"}));
    // An empty name matches no row, so the row remembered from the Moto lookup is used again.
    EXPECT_EQ(func->StringNamePose(""), (std::vector<std::string>{"x", "y", "z"}));
    // Text without a dash gives one element holding the whole text.
    EXPECT_EQ(func->StringNamePose("Solo"), std::vector<std::string>{"only"});
}

// Uses no fixture, because the asset root must be changed before the component wakes and loads its
// files.
TEST(CatalogueFiles, MissingMalformedOrNonArrayFilesGiveEmptyLists) {
    wdtest::TempDir assets;
    std::filesystem::create_directories(assets.Path() + "Data");
    // Three kinds of input: valid JSON that is not an array, an array cut short, and a good file.
    // The vehicle and pose files are not created at all.
    wdtest::WriteBytes(assets.File("Data/Map.json"), "{\"ID\": 1}");
    wdtest::WriteBytes(assets.File("Data/Props.json"), "[{\"ID\": 0,");
    wdtest::WriteBytes(assets.File("Data/StickShop.json"), "[{\"ID\": 1, \"NameDoll\": \"A\"}]");
    // The asset root is global, so it is put back at the end for the tests that need the shipped
    // files.
    std::string saved = eng::resources::AssetRoot();
    eng::resources::SetAssetRoot(assets.Path());
    eng::MemoryPrefsStore memory;
    eng::prefs::SetCurrent(&memory);
    wdtest::LogCapture capture;
    {
        // The inner block destroys the engine and its component while the store they use is still
        // current.
        eng::Engine engine;
        Func* f = engine.CreateNode("Func")->AddComponent<Func>();
        EXPECT_EQ(f->_AllMapCount(), 0);
        EXPECT_EQ(f->_AllPropCount(), 0);
        EXPECT_EQ(f->_AllStickShopCount(), 1);
        EXPECT_EQ(f->_AllVehicleCount(), 0);
        EXPECT_EQ(f->NodeMap(1), nullptr);
    }
    eng::resources::SetAssetRoot(saved);
    eng::prefs::SetCurrent(nullptr);
    // True if some captured error contains the path, so each bad file must be named in the log and
    // not just counted.
    auto mentions = [&](const char* path) {
        for (auto& e : capture.errors)
            if (e.find(path) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(mentions("Data/Map"));
    EXPECT_TRUE(mentions("Data/Props"));
    EXPECT_TRUE(mentions("Data/VehicleShop"));
    EXPECT_TRUE(mentions("Data/Pose"));
}

}  // namespace
