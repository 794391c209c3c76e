// The store contract, run against the SQLite store (in a temporary folder) and its in-memory twin
// alike, so the twin that game tests use cannot drift from the real thing.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include "PrefsTestSupport.h"
#include "engine/data/MemoryPrefsStore.h"
#include "engine/data/SqlitePrefsStore.h"

namespace {

using eng::PrefStatus;

// Holds a way to make a store instead of a store, so each test starts with an empty one of its
// own.
struct StoreKind {
    const char* name;
    std::function<std::unique_ptr<eng::PrefsStore>(const wdtest::TempDir&)> make;
};
// GoogleTest finds this by its name and uses it to print the parameter in its messages.
void PrintTo(const StoreKind& k, std::ostream* os) {
    *os << k.name;
}

// Members are destroyed in reverse order, so the order here matters: the store goes first, while
// the log still captures and its folder still exists. The log is also in place before SetUp makes
// the store, so errors from opening are caught too.
class PrefsContract : public ::testing::TestWithParam<StoreKind> {
  protected:
    void SetUp() override { store = GetParam().make(dir); }
    wdtest::TempDir dir;
    wdtest::LogCapture log;
    std::unique_ptr<eng::PrefsStore> store;
};

TEST_P(PrefsContract, ValuesRoundTripWithTheirType) {
    // The text with a zero byte needs its length of 10 spelled out (3 + 1 + 6); without it the
    // string would end at "nul". It checks that the stores keep the full length instead of
    // stopping at the zero.
    const std::string strings[] = {"",
                                   "1-3-2",
                                   "Choi Lan dau ne",
                                   "Привет, ¿qué tal?",
                                   std::string("nul\0inside", 10),
                                   std::string(5000, 'x')};
    // One key is used for every value, so each round also checks that a write replaces the one
    // before.
    for (const std::string& v : strings) {
        ASSERT_TRUE(store->SetString("s", v));
        eng::PrefRead<std::string> r = store->ReadString("s");
        EXPECT_EQ(r.status, PrefStatus::Ok);
        EXPECT_EQ(r.value, v);
    }
    const std::int32_t ints[] = {0, -1, 120, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max()};
    for (std::int32_t v : ints) {
        ASSERT_TRUE(store->SetInt("i", v));
        EXPECT_EQ(store->ReadInt("i").value, v);
        // 42 is not among the values tested, so a read that fell back to the default would be
        // noticed.
        EXPECT_EQ(store->GetInt("i", 42), v);
    }
    const float floats[] = {0.f,
                            -1.f,
                            0.1f,
                            9999999.f,
                            1e-30f,
                            -3.4e38f,
                            std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::denorm_min()};
    for (float v : floats) {
        ASSERT_TRUE(store->SetFloat("f", v));
        eng::PrefRead<float> r = store->ReadFloat("f");
        EXPECT_EQ(r.status, PrefStatus::Ok);
        EXPECT_EQ(r.value, v);  // exact: a float survives the trip through a double
    }
    // NaN is not equal to itself, so it cannot go through the EXPECT_EQ in the loop and is checked
    // with isnan instead.
    ASSERT_TRUE(store->SetFloat("f", std::numeric_limits<float>::quiet_NaN()));
    EXPECT_EQ(store->ReadFloat("f").status, PrefStatus::Ok);
    EXPECT_TRUE(std::isnan(store->ReadFloat("f").value));
    EXPECT_TRUE(log.errors.empty());
}

// The Read calls tell absence through their status, the Get calls hide it behind the caller's
// default. The defaults here are not zero or empty, so a store that returned a blank value would
// fail.
TEST_P(PrefsContract, AbsentKeyGivesTheCallersDefault) {
    EXPECT_EQ(store->ReadString("MapUnLock").status, PrefStatus::Absent);
    EXPECT_EQ(store->ReadInt("BestScore7").status, PrefStatus::Absent);
    EXPECT_EQ(store->ReadFloat("Coin").status, PrefStatus::Absent);
    EXPECT_EQ(store->GetString("MapUnLock", "1"), "1");
    EXPECT_EQ(store->GetInt("OneTimeMission", -1), -1);
    EXPECT_EQ(store->GetFloat("Sound", 1.f), 1.f);
    EXPECT_EQ(store->HasKey("New"), PrefStatus::Absent);
    EXPECT_TRUE(store->Healthy());
    EXPECT_TRUE(log.errors.empty()) << "absent is not an error";
}

// A read with another type than stored behaves as absent, silently; the key still exists, and a
// write of another type replaces both value and type.
TEST_P(PrefsContract, ReadOfAnotherTypeIsAbsent) {
    ASSERT_TRUE(store->SetFloat("Coin", 25.f));
    EXPECT_EQ(store->ReadInt("Coin").status, PrefStatus::Absent);
    EXPECT_EQ(store->ReadString("Coin").status, PrefStatus::Absent);
    // The stored 25 is not converted to an integer; the caller gets its own 7.
    EXPECT_EQ(store->GetInt("Coin", 7), 7);
    EXPECT_EQ(store->HasKey("Coin"), PrefStatus::Ok);

    ASSERT_TRUE(store->SetString("Coin", "25"));
    // The key now holds text, so nothing of the earlier float may remain readable.
    EXPECT_EQ(store->ReadFloat("Coin").status, PrefStatus::Absent);
    EXPECT_EQ(store->GetString("Coin", ""), "25");
    EXPECT_TRUE(log.errors.empty());
}

TEST_P(PrefsContract, DeleteAndEraseAll) {
    ASSERT_TRUE(store->SetString("New", "Choi Lan dau ne"));
    ASSERT_TRUE(store->SetInt("BestScore3", 500));
    ASSERT_TRUE(store->SetFloat("Coin", 12.f));

    EXPECT_TRUE(store->DeleteKey("BestScore3"));
    EXPECT_EQ(store->HasKey("BestScore3"), PrefStatus::Absent);
    EXPECT_EQ(store->HasKey("New"), PrefStatus::Ok);
    // Deleting a key that does not exist counts as success.
    EXPECT_TRUE(store->DeleteKey("never-written"));

    EXPECT_TRUE(store->EraseAll());
    EXPECT_EQ(store->HasKey("New"), PrefStatus::Absent);
    EXPECT_EQ(store->HasKey("Coin"), PrefStatus::Absent);
    ASSERT_TRUE(store->SetInt("after", 1));  // the store goes on after an erase
    EXPECT_EQ(store->GetInt("after", 0), 1);
    EXPECT_TRUE(log.errors.empty());
}

// Keys are data, never SQL: quotes and statement text are stored as they are.
TEST_P(PrefsContract, KeysAreBoundNotSpliced) {
    // Pasted into a quoted SQL statement, this text would close the quote and empty the table. The
    // "keep" entry, written first, would then be gone at the check below.
    const std::string evil = "x'); DELETE FROM prefs; --";
    ASSERT_TRUE(store->SetInt("keep", 1));
    ASSERT_TRUE(store->SetString(evil, "v"));
    EXPECT_EQ(store->GetString(evil, ""), "v");
    EXPECT_TRUE(store->DeleteKey(evil));
    EXPECT_EQ(store->GetInt("keep", 0), 1);
    EXPECT_EQ(store->HasKey(""), PrefStatus::Absent);
}

// Runs each PrefsContract test once per store. The last lambda puts the kind's name into the test
// name, so names must be unique and made of characters GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(
    Stores, PrefsContract,
    ::testing::Values(StoreKind{"Sqlite",
                                [](const wdtest::TempDir& d) -> std::unique_ptr<eng::PrefsStore> {
                                    eng::SqlitePrefsOptions o;
                                    // The path lies in the fixture's temporary folder, so tests
                                    // share no profile.
                                    o.path = d.File(eng::kProfileFileName);
                                    return std::make_unique<eng::SqlitePrefsStore>(o);
                                }},
                      StoreKind{"Memory",
                                [](const wdtest::TempDir&) -> std::unique_ptr<eng::PrefsStore> {
                                    return std::make_unique<eng::MemoryPrefsStore>();
                                }}),
    [](const ::testing::TestParamInfo<StoreKind>& info) { return info.param.name; });

// The twin's failure switch: what game tests use to check that an unreadable profile is never
// taken for a new one.
TEST(MemoryPrefsStore, FailingReadsAreErrorsNotAbsent) {
    wdtest::LogCapture log;
    eng::MemoryPrefsStore store;
    // Written while the store still works, to have a value that the failed calls below could
    // damage.
    ASSERT_TRUE(store.SetInt("BestScore1", 300));
    store.SetFailing(true);
    EXPECT_FALSE(store.Healthy());
    EXPECT_EQ(store.HasKey("New"), PrefStatus::Error);
    EXPECT_EQ(store.ReadInt("BestScore1").status, PrefStatus::Error);
    // GetInt folds an error into the caller's default, so this looks just like an absent key. Code
    // that must tell the two apart has to look at the status from ReadInt or HasKey.
    EXPECT_EQ(store.GetInt("BestScore1", 0), 0);
    EXPECT_FALSE(store.SetInt("BestScore1", 1));
    EXPECT_FALSE(store.EraseAll());
    // One error for each failed call: HasKey, ReadInt, GetInt, SetInt and EraseAll. Asking Healthy
    // logs nothing.
    EXPECT_EQ(log.errors.size(), 5u);

    store.SetFailing(false);
    EXPECT_TRUE(store.Healthy());
    // Still 300: neither the refused write of 1 nor the refused erase touched the stored value.
    EXPECT_EQ(store.GetInt("BestScore1", 0), 300);
}

}  // namespace
