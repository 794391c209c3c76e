// The SQLite store on real files: reopening, files that cannot be opened, damaged files (random
// bytes, a damaged b-tree page found at open or by a later access) and many background
// checkpoints.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <random>

#include "PrefsTestSupport.h"
#include "engine/data/SqlitePrefsStore.h"

namespace {

using eng::PrefStatus;
using eng::SqlitePrefsOptions;
using eng::SqlitePrefsStore;

SqlitePrefsOptions At(const std::string& path) {
    SqlitePrefsOptions o;
    o.path = path;
    return o;
}

// First column of the first row, on a connection of its own.
std::string RawQuery(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    std::string out = "<open failed>";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        out = "<no row>";
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW) {
            out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        }
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return out;
}

std::string RandomBytes(std::size_t n, std::uint32_t seed) {
    std::mt19937 rng(seed);
    std::string out(n, '\0');
    for (char& c : out) c = char(rng() & 0xff);
    return out;
}

TEST(SqlitePrefsStore, ReopenKeepsValues) {
    wdtest::TempDir dir;
    wdtest::LogCapture log;
    const std::string path = dir.File(eng::kProfileFileName);
    {
        SqlitePrefsStore store(At(path));
        ASSERT_TRUE(store.Healthy());
        EXPECT_EQ(RawQuery(path, "PRAGMA journal_mode"), "wal");
        ASSERT_TRUE(store.SetString("MapUnLock", "1-3-2"));
        ASSERT_TRUE(store.SetInt("BestScore3", 120));
        ASSERT_TRUE(store.SetFloat("Coin", 9999999.f));
        ASSERT_TRUE(store.SetInt("gone", 1));
        ASSERT_TRUE(store.DeleteKey("gone"));
    }
    EXPECT_FALSE(std::filesystem::exists(path + "-wal")) << "closing checkpoints the WAL away";
    SqlitePrefsStore store(At(path));
    EXPECT_EQ(store.GetString("MapUnLock", ""), "1-3-2");
    EXPECT_EQ(store.GetInt("BestScore3", 0), 120);
    EXPECT_EQ(store.GetFloat("Coin", 0.f), 9999999.f);
    EXPECT_EQ(store.HasKey("gone"), PrefStatus::Absent);
    EXPECT_FALSE(store.Recovered());
    EXPECT_TRUE(log.errors.empty());
}

TEST(SqlitePrefsStore, OpenProfileStoreMakesTheFolder) {
    wdtest::TempDir dir;
    const std::string folder = dir.File("a/b");
    {
        auto store = eng::OpenProfileStore(folder);
        ASSERT_TRUE(store->Healthy());
        EXPECT_EQ(store->Path(), folder + "/" + eng::kProfileFileName);
        ASSERT_TRUE(store->SetInt("k", 5));
    }
    EXPECT_EQ(eng::OpenProfileStore(folder)->GetInt("k", 0), 5);
}

// A file that cannot be opened is an error on every access, never an empty profile, and it is
// left alone (it is not "damaged", only unreachable). One log line, not one per access.
TEST(SqlitePrefsStore, UnopenableFileIsAnErrorNotAbsent) {
    wdtest::TempDir dir;
    std::filesystem::create_directory(dir.File("folder"));
    const std::string cases[] = {"", dir.File("missing/profile.db"), dir.File("folder")};
    for (const std::string& path : cases) {
        SCOPED_TRACE(path);
        wdtest::LogCapture log;
        SqlitePrefsStore store(At(path));
        EXPECT_FALSE(store.Healthy());
        EXPECT_EQ(store.HasKey("New"), PrefStatus::Error);
        std::size_t linesAfterFirstAccess = log.errors.size();
        EXPECT_GE(linesAfterFirstAccess, 1u);
        EXPECT_EQ(store.ReadInt("BestScore1").status, PrefStatus::Error);
        EXPECT_EQ(store.GetFloat("Coin", 3.f), 3.f);
        EXPECT_FALSE(store.SetInt("BestScore1", 1));
        EXPECT_FALSE(store.EraseAll());
        EXPECT_EQ(log.errors.size(), linesAfterFirstAccess);
        EXPECT_FALSE(store.Recovered());
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("folder")));
    EXPECT_TRUE(dir.Matching("damaged").empty());
}

TEST(SqlitePrefsStore, RandomBytesAreMovedAsideWithSidecars) {
    wdtest::TempDir dir;
    wdtest::LogCapture log;
    const std::string path = dir.File(eng::kProfileFileName);
    const std::string db = RandomBytes(64 * 1024, 1), wal = RandomBytes(8 * 1024, 2);
    wdtest::WriteBytes(path, db);
    wdtest::WriteBytes(path + "-wal", wal);
    wdtest::WriteBytes(path + "-shm", RandomBytes(32 * 1024, 3));
    {
        SqlitePrefsStore store(At(path));
        ASSERT_FALSE(log.errors.empty());
        EXPECT_TRUE(store.Healthy());
        EXPECT_TRUE(store.Recovered());
        const std::string aside = store.DamagedPath();
        ASSERT_NE(aside.find(".damaged-"), std::string::npos) << aside;
        EXPECT_EQ(wdtest::ReadBytes(aside), db) << "the damaged file is kept as it was";
        EXPECT_EQ(wdtest::ReadBytes(aside + "-wal"), wal);
        EXPECT_TRUE(std::filesystem::exists(aside + "-shm"));

        EXPECT_EQ(store.HasKey("New"), PrefStatus::Absent);
        ASSERT_TRUE(store.SetString("New", "Choi Lan dau ne"));
    }
    log.errors.clear();
    SqlitePrefsStore again(At(path));
    EXPECT_EQ(again.GetString("New", ""), "Choi Lan dau ne");
    EXPECT_FALSE(again.Recovered());
    EXPECT_TRUE(log.errors.empty());
}

// ---------------------------------------------------------------------------------------------
// A profile of many rows whose file then gets part of one leaf page of its b-tree overwritten:
// either the page header with its cell pointers and first cells, or only the middle of the page.

struct Damage {
    const char* name;
    double from, to;  ///< the overwritten bytes, as fractions of the page
};
void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.name;
}

class DamagedPage : public ::testing::TestWithParam<Damage> {
  protected:
    static constexpr int kRows = 600;

    static std::string Key(int i) { return eng::Str("key", 1000 + i); }
    static std::string Value(int i) {
        return eng::Str(i, ":", std::string(150, char('a' + i % 26)));
    }

    void SetUp() override {
        {
            SqlitePrefsStore store(At(path));
            for (int i = 0; i < kRows; ++i) ASSERT_TRUE(store.SetString(Key(i), Value(i)));
        }
        ASSERT_FALSE(std::filesystem::exists(path + "-wal"));
        clean = wdtest::ReadBytes(path);
        damaged = clean;
        ASSERT_TRUE(DamageMiddleLeaf(damaged));
        wdtest::WriteBytes(path, damaged);
    }

    // Overwrites part of a leaf page near the middle of the file with random bytes.
    static bool DamageMiddleLeaf(std::string& bytes) {
        const Damage& damage = GetParam();
        std::size_t pageSize = (std::uint8_t(bytes[16]) << 8) | std::uint8_t(bytes[17]);
        std::size_t pages = bytes.size() / pageSize;
        std::mt19937 rng(7);
        for (std::size_t p = pages / 2; p < pages; ++p) {
            if (std::uint8_t(bytes[p * pageSize]) != 0x0a) continue;  // leaf of a keyed b-tree
            for (auto i = std::size_t(damage.from * double(pageSize));
                 i < std::size_t(damage.to * double(pageSize)); ++i) {
                bytes[p * pageSize + i] = char(rng());
            }
            return true;
        }
        return false;
    }

    // Reads every row: how many still read right, how many are gone; a row that reads wrong or
    // as an error fails the test.
    void CountRows(SqlitePrefsStore& store, int& intact, int& lost) {
        intact = lost = 0;
        for (int i = 0; i < kRows; ++i) {
            eng::PrefRead<std::string> r = store.ReadString(Key(i));
            if (r.status == PrefStatus::Ok) {
                EXPECT_EQ(r.value, Value(i));
                ++intact;
            } else {
                EXPECT_EQ(r.status, PrefStatus::Absent) << Key(i);
                ++lost;
            }
        }
    }

    wdtest::TempDir dir;
    wdtest::LogCapture log;
    const std::string path = dir.File(eng::kProfileFileName);
    std::string clean, damaged;
};

TEST_P(DamagedPage, OpenKeepsWhatStillReads) {
    int intact, lost;
    {
        SqlitePrefsStore store(At(path));
        ASSERT_FALSE(log.errors.empty());
        EXPECT_TRUE(store.Recovered());
        EXPECT_TRUE(store.Healthy());
        EXPECT_EQ(wdtest::ReadBytes(store.DamagedPath()), damaged);
        log.errors.clear();
        CountRows(store, intact, lost);
        EXPECT_TRUE(log.errors.empty());
        EXPECT_GE(lost, 1);
        EXPECT_GE(intact, kRows * 9 / 10) << "only the damaged page's rows may go";
    }
    EXPECT_EQ(RawQuery(path, "PRAGMA integrity_check"), "ok");
    SqlitePrefsStore again(At(path));
    int intactAgain, lostAgain;
    CountRows(again, intactAgain, lostAgain);
    EXPECT_EQ(intactAgain, intact);
    EXPECT_FALSE(again.Recovered());
}

// Damage quick_check does not look for shows when the rows are loaded, still at open.
TEST_P(DamagedPage, LoadingFindsWhatQuickCheckSkips) {
    SqlitePrefsOptions o = At(path);
    o.quickCheckOnOpen = false;
    SqlitePrefsStore store(o);
    EXPECT_FALSE(log.errors.empty());
    EXPECT_TRUE(store.Recovered());
    EXPECT_TRUE(store.Healthy());
    EXPECT_EQ(wdtest::ReadBytes(store.DamagedPath()), damaged);
    int intact, lost;
    CountRows(store, intact, lost);
    EXPECT_GE(intact, kRows * 9 / 10);
}

// Damage under an open store (the file overwritten while the game runs) costs nothing: the write
// that meets it has the file rebuilt from the rows in memory (the check before a last-good copy
// or at close finds damage no write met); the writes made meanwhile are kept, the file and its
// copy come out sound.
TEST_P(DamagedPage, DamageUnderAnOpenStoreLosesNothing) {
    wdtest::WriteBytes(path, clean);
    {
        SqlitePrefsOptions o = At(path);
        o.cachePages = 2;  // so the writer reads the damaged page from the disk
        SqlitePrefsStore store(o);
        ASSERT_TRUE(store.Healthy());
        wdtest::WriteBytes(path, damaged);
        // Another connection's commit makes the store's connection look at the file again.
        EXPECT_EQ(RawQuery(path, "UPDATE profile_id SET id = id RETURNING 'done'"), "done");
        for (int i = 0; i < kRows; i += 50) ASSERT_TRUE(store.SetString(Key(i), Value(i) + "!"));
        store.SaveLastGood();
        EXPECT_TRUE(store.Flush());
        EXPECT_TRUE(store.Healthy());
        EXPECT_TRUE(store.Recovered());
        EXPECT_NE(store.DamagedPath(), "");
        EXPECT_FALSE(log.errors.empty());
    }
    EXPECT_EQ(RawQuery(path, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(RawQuery(path + ".lastgood", "PRAGMA integrity_check"), "ok");
    SqlitePrefsStore again(At(path));
    EXPECT_FALSE(again.Recovered());
    for (int i = 0; i < kRows; ++i)
        ASSERT_EQ(again.GetString(Key(i), ""), Value(i) + (i % 50 ? "" : "!")) << i;
}

INSTANTIATE_TEST_SUITE_P(Regions, DamagedPage,
                         ::testing::Values(Damage{"HeaderAndCells", 0.0, 0.5},
                                           Damage{"Middle", 0.25, 0.75}),
                         [](const ::testing::TestParamInfo<Damage>& info) {
                             return info.param.name;
                         });

// ---------------------------------------------------------------------------------------------
// Salvage and the last-good copy. A profile of many rows gets a last-good copy, then newer writes
// to every row, and is then spoilt in one of the ways players' files are.

std::string Row(int i) {
    return eng::Str("key", 1000 + i);
}
std::string OldValue(int i) {
    return eng::Str(i, ":", std::string(120, char('a' + i % 26)));
}
std::string NewValue(int i) {
    return OldValue(i) + "!";
}
constexpr int kProfileRows = 1500;

// Another player's profile, and a WAL of it whose replay drops most of the rows.
void MakeOtherProfile(const std::string& path, std::string* walBytes) {
    {
        SqlitePrefsStore other(At(path));
        other.SetString("New", "Choi Lan dau ne");
        other.SetFloat("Coin", 5.f);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA wal_autocheckpoint=0; UPDATE prefs SET value = 0.0 WHERE key = "
                           "'Coin'",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    *walBytes = wdtest::ReadBytes(path + "-wal");
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(db);
    ASSERT_GT(walBytes->size(), 32u);
}

struct Spoil {
    const char* name;
    void (*apply)(const wdtest::TempDir& dir, const std::string& path);
    float coin;       ///< the balance the next start must read (0: the newer or the copy's)
    bool newerRows;   ///< some newer rows must survive
    const char* log;  ///< what the error lines must mention (any error line: "")
};
void PrintTo(const Spoil& s, std::ostream* os) {
    *os << s.name;
}

class SpoiltProfile : public ::testing::TestWithParam<Spoil> {
  protected:
    void SetUp() override {
        SqlitePrefsStore store(At(path));
        store.SetString("New", "Choi Lan dau ne");
        store.SetFloat("Coin", 100.f);
        for (int i = 0; i < kProfileRows; ++i) store.SetString(Row(i), OldValue(i));
        store.SaveLastGood();
        ASSERT_TRUE(store.Flush());
        ASSERT_EQ(store.LastGoodCopies(), 1u);
        store.SetFloat("Coin", 250.f);
        for (int i = 0; i < kProfileRows; ++i) store.SetString(Row(i), NewValue(i));
    }
    wdtest::TempDir dir;
    wdtest::LogCapture log;
    const std::string path = dir.File(eng::kProfileFileName);
};

TEST_P(SpoiltProfile, NextStartKeepsTheProgress) {
    const Spoil& spoil = GetParam();
    spoil.apply(dir, path);
    log.errors.clear();
    {
        SqlitePrefsStore store(At(path));
        EXPECT_TRUE(store.Healthy());
        EXPECT_TRUE(store.Recovered());
        std::string errors;
        for (const std::string& e : log.errors) errors += e + "\n";
        EXPECT_NE(errors.find(spoil.log), std::string::npos) << errors;
        EXPECT_EQ(store.GetString("New", ""), "Choi Lan dau ne");
        float coin = store.GetFloat("Coin", -1.f);
        if (spoil.coin) {
            EXPECT_EQ(coin, spoil.coin);
        } else {
            EXPECT_TRUE(coin == 100.f || coin == 250.f) << coin;
        }
        int newer = 0;
        for (int i = 0; i < kProfileRows; ++i) {
            std::string v = store.GetString(Row(i), "<absent>");
            ASSERT_TRUE(v == OldValue(i) || v == NewValue(i)) << Row(i) << " = " << v;
            newer += v == NewValue(i);
        }
        if (spoil.newerRows) {
            EXPECT_GT(newer, 0);
        } else {
            EXPECT_EQ(newer, 0);
        }
    }
    EXPECT_EQ(RawQuery(path, "PRAGMA integrity_check"), "ok");
    log.errors.clear();
    SqlitePrefsStore again(At(path));
    EXPECT_FALSE(again.Recovered());
    EXPECT_TRUE(log.errors.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SpoiltProfile,
    ::testing::Values(
        // Cut to half its size: the b-tree above the leaves is gone, the leaves of the first half
        // still read; the copy fills in the rest.
        Spoil{"TruncatedToHalf",
              [](const wdtest::TempDir&, const std::string& path) {
                  std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
              },
              0, true, "damaged"},
        // Gone (the way a recovery of old, killed part-way, left it): a fresh install appears.
        Spoil{
            "ReadsAsFreshInstall",
            [](const wdtest::TempDir&, const std::string& path) { std::filesystem::remove(path); },
            100, false, "fresh install"},
        // A valid WAL of another database beside the profile: replayed, it would give that
        // database's balance. Set aside, the file keeps this player's saved rows.
        Spoil{"ForeignWal",
              [](const wdtest::TempDir& dir, const std::string& path) {
                  std::string wal;
                  MakeOtherProfile(dir.File("other.db"), &wal);
                  wdtest::WriteBytes(path + "-wal", wal);
              },
              250, true, ""},
        // Another player's whole profile in its place: the copy is this player's.
        Spoil{"AnotherProfilesFile",
              [](const wdtest::TempDir& dir, const std::string& path) {
                  std::string wal;
                  MakeOtherProfile(dir.File("other.db"), &wal);
                  std::filesystem::copy_file(dir.File("other.db"), path,
                                             std::filesystem::copy_options::overwrite_existing);
              },
              100, false, "another profile"}),
    [](const ::testing::TestParamInfo<Spoil>& info) { return info.param.name; });

// A small profile's pages line up with another one's, so that database's WAL replays without a
// complaint and would read as that player's balance: told by the rows the WAL drops, it is set
// aside, even with no last-good copy yet.
TEST(SqlitePrefsStore, ForeignWalThatReplaysSilentlyIsSetAside) {
    wdtest::TempDir dir;
    wdtest::LogCapture log;
    const std::string path = dir.File(eng::kProfileFileName);
    {
        SqlitePrefsStore store(At(path));
        store.SetString("New", "Choi Lan dau ne");
        store.SetFloat("Coin", 300.f);
        store.SetString("MapUnLock", "1-2");
    }
    std::string wal;
    MakeOtherProfile(dir.File("other.db"), &wal);
    // On a copy, since plain SQLite checkpoints what it replays when it closes.
    std::filesystem::copy_file(path, dir.File("check.db"));
    wdtest::WriteBytes(dir.File("check.db-wal"), wal);
    EXPECT_EQ(RawQuery(dir.File("check.db"), "SELECT value FROM prefs WHERE key = 'Coin'"), "0.0")
        << "the WAL replays silently into plain SQLite";
    wdtest::WriteBytes(path + "-wal", wal);
    SqlitePrefsStore store(At(path));
    EXPECT_EQ(store.GetFloat("Coin", -1.f), 300.f);
    EXPECT_EQ(store.GetString("MapUnLock", ""), "1-2");
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("not this profile's"), std::string::npos) << log.errors[0];
    EXPECT_FALSE(dir.Matching("foreign").empty()) << "kept for inspection";
}

// Erasing the profile on purpose (the first launch, a developer's key) drops its copy too, so
// the next start does not bring the progress back.
TEST(SqlitePrefsStore, EraseAllDropsTheLastGoodCopy) {
    wdtest::TempDir dir;
    wdtest::LogCapture log;
    const std::string path = dir.File(eng::kProfileFileName);
    {
        SqlitePrefsStore store(At(path));
        store.SetString("New", "Choi Lan dau ne");
        store.SetFloat("Coin", 80.f);
        store.SaveLastGood();
        ASSERT_TRUE(store.Flush());
        ASSERT_TRUE(std::filesystem::exists(store.LastGoodPath()));
        store.EraseAll();
        ASSERT_TRUE(store.Flush());
        EXPECT_FALSE(std::filesystem::exists(store.LastGoodPath()));
    }
    SqlitePrefsStore store(At(path));
    EXPECT_EQ(store.HasKey("New"), PrefStatus::Absent);
    EXPECT_FALSE(store.Recovered());
    EXPECT_TRUE(log.errors.empty());
}

// Without a copy, a profile cut to half still gives back every row its remaining leaves hold.
TEST(SqlitePrefsStore, TruncatedFileKeepsTheRowsItsPagesHold) {
    wdtest::TempDir dir;
    wdtest::LogCapture log;
    const std::string path = dir.File(eng::kProfileFileName);
    {
        SqlitePrefsStore store(At(path));
        for (int i = 0; i < kProfileRows; ++i) store.SetString(Row(i), OldValue(i));
    }
    std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
    SqlitePrefsStore store(At(path));
    EXPECT_TRUE(store.Recovered());
    int intact = 0;
    for (int i = 0; i < kProfileRows; ++i) {
        eng::PrefRead<std::string> r = store.ReadString(Row(i));
        if (r.Ok()) {
            ASSERT_EQ(r.value, OldValue(i));
            ++intact;
        } else {
            ASSERT_EQ(r.status, PrefStatus::Absent);
        }
    }
    EXPECT_GE(intact, kProfileRows / 3);
}

// A start that finds a rebuild cut short finishes it when the fresh file was complete, and
// drops a half-written one (the damaged file it was for is rebuilt again).
TEST(SqlitePrefsStore, RebuildCutShortIsFinishedOrRedone) {
    wdtest::TempDir dir;
    wdtest::LogCapture log;
    const std::string path = dir.File(eng::kProfileFileName);
    {
        SqlitePrefsStore store(At(dir.File("fresh.db")));
        store.SetFloat("Coin", 42.f);
    }
    std::filesystem::rename(dir.File("fresh.db"), path + ".fresh");
    wdtest::WriteBytes(path, RandomBytes(8192, 4));
    {
        SqlitePrefsStore store(At(path));
        EXPECT_EQ(store.GetFloat("Coin", 0.f), 42.f);
        EXPECT_FALSE(std::filesystem::exists(path + ".fresh"));
        EXPECT_EQ(dir.Matching("damaged").size(), 1u);
        store.SetFloat("Coin", 43.f);
    }
    wdtest::WriteBytes(path + ".building", RandomBytes(4096, 5));
    SqlitePrefsStore store(At(path));
    EXPECT_EQ(store.GetFloat("Coin", 0.f), 43.f);
    EXPECT_FALSE(std::filesystem::exists(path + ".building"));
    EXPECT_FALSE(store.Recovered());
}

// ---------------------------------------------------------------------------------------------

// Thousands of writes with the checkpointer woken every couple of pages: nothing is lost or
// damaged whatever the thread's timing, and closing leaves no WAL behind.
TEST(SqlitePrefsStore, WritesSurviveManyBackgroundCheckpoints) {
    wdtest::TempDir dir;
    wdtest::LogCapture log;
    const std::string path = dir.File(eng::kProfileFileName);
    SqlitePrefsOptions o = At(path);
    o.checkpointPages = 2;
    constexpr int kKeys = 300, kRounds = 10;
    {
        SqlitePrefsStore store(o);
        for (int round = 0; round < kRounds; ++round) {
            for (int k = 0; k < kKeys; ++k) {
                ASSERT_TRUE(store.SetInt(eng::Str("BestScore", k), round * kKeys + k));
            }
        }
        for (int k = 0; k < kKeys; ++k) {
            ASSERT_EQ(store.GetInt(eng::Str("BestScore", k), -1), (kRounds - 1) * kKeys + k);
        }
    }
    EXPECT_FALSE(std::filesystem::exists(path + "-wal"));
    EXPECT_EQ(RawQuery(path, "PRAGMA integrity_check"), "ok");
    SqlitePrefsStore store(o);
    for (int k = 0; k < kKeys; ++k) {
        ASSERT_EQ(store.GetInt(eng::Str("BestScore", k), -1), (kRounds - 1) * kKeys + k);
    }
    EXPECT_TRUE(log.errors.empty());
}

}  // namespace
