// Killing the game at any moment loses no completed write. A child copy of this test program
// writes the profile as a game does (bursts, flushes, a last-good copy now and then) and reports
// each write through a pipe once the store says it is saved; the test kills it with SIGKILL at
// seeded moments, again and again on the same file, then checks that every reported write is
// there and the file is sound. A second child opens a damaged profile, so kills land inside its
// rebuild: the next start must still find the balance.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <deque>
#include <random>
#include <thread>

#include "PrefsTestSupport.h"
#include "engine/data/SqlitePrefsStore.h"

extern char** environ;

namespace {

constexpr const char* kChildDirEnv = "WRECKDOLL_TEST_WRITER_DIR";
constexpr const char* kChildStartEnv = "WRECKDOLL_TEST_WRITER_START";
constexpr const char* kChildModeEnv = "WRECKDOLL_TEST_WRITER_MODE";
constexpr int kReportFd = 3;

// Step j writes key "w<j>" in one of the three types, then "latest" = j.
std::string StepKey(int j) {
    return eng::Str("w", j);
}
std::string StepString(int j) {
    return eng::Str("value ", j, std::string(j % 40, '#'));
}
float StepFloat(int j) {
    return float(j) * 0.25f;
}

bool WriteStep(eng::PrefsStore& store, int j) {
    bool ok = j % 3 == 0   ? store.SetInt(StepKey(j), j)
              : j % 3 == 1 ? store.SetFloat(StepKey(j), StepFloat(j))
                           : store.SetString(StepKey(j), StepString(j));
    return ok && store.SetInt("latest", j);
}

void Report(std::int32_t done) {
    if (write(kReportFd, &done, sizeof done) != sizeof done) _exit(5);
}

// The child: runs before gtest when the parent asked for one, and never returns. "write" plays
// the writer above; "open" opens the profile (rebuilding it if damaged) and says when it starts.
int RunChildIfAsked() {
    const char* dir = std::getenv(kChildDirEnv);
    if (!dir) return 0;
    int start = std::atoi(std::getenv(kChildStartEnv));
    eng::SqlitePrefsOptions o;
    o.path = std::string(dir) + eng::kProfileFileName;
    o.checkpointPages = 8;     // checkpoints often, so kills land inside them too
    eng::log::SetQuiet(true);  // the damage it meets is expected; the parent checks the outcome
    if (std::string(std::getenv(kChildModeEnv)) == "open") {
        Report(-1);
        eng::SqlitePrefsStore store(o);
        Report(store.Healthy() ? 1 : 0);
        pause();
        _exit(0);
    }
    eng::SqlitePrefsStore store(o);
    if (!store.Healthy() || store.Recovered()) _exit(3);
    std::mt19937 rng(std::uint32_t(start) * 2654435761u);
    std::deque<std::pair<std::uint64_t, int>> unsaved;  // (last write of the step, step)
    for (int j = start; j < INT_MAX; ++j) {
        if (!WriteStep(store, j)) _exit(4);
        unsaved.emplace_back(store.Issued(), j);
        std::uint32_t roll = rng() % 64;
        if (roll < 4) {
            if (!store.Flush()) _exit(6);
        } else if (roll == 4) {
            store.SaveLastGood();  // as a run's payout does
        } else if (roll < 13) {
            std::this_thread::sleep_for(std::chrono::microseconds(rng() % 300));
        }
        for (std::uint64_t saved = store.Committed();
             !unsaved.empty() && unsaved.front().first <= saved; unsaved.pop_front()) {
            Report(unsaved.front().second);
        }
    }
    _exit(0);
}

[[maybe_unused]] const int kChild = RunChildIfAsked();

std::string SelfPath() {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, size_t(n)) : std::string();
}

// Starts a child of this program in `mode`; *readFd gets its reports.
pid_t SpawnChild(const wdtest::TempDir& dir, const char* mode, int start, int* readFd) {
    static const std::string exe = SelfPath();
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], kReportFd);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.push_back(eng::Str(kChildDirEnv, "=", dir.Path()));
    env.push_back(eng::Str(kChildStartEnv, "=", start));
    env.push_back(eng::Str(kChildModeEnv, "=", mode));
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string arg0 = exe;
    char* argv[] = {arg0.data(), nullptr};
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        return -1;
    }
    *readFd = fds[0];
    return pid;
}

bool ReadReport(int fd, std::int32_t* done) {
    return read(fd, done, sizeof *done) == sizeof *done;
}

std::string IntegrityCheck(const std::string& path) {
    sqlite3* db = nullptr;
    std::string verdict = "<cannot open>";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW) {
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        }
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return verdict;
}

void KillWriterRepeatedly(int kills, std::uint32_t seed) {
    wdtest::TempDir dir;
    std::mt19937 rng(seed);
    int reported = -1;  // the highest step any child reported as saved
    for (int kill = 0; kill < kills; ++kill) {
        int fd = -1;
        pid_t pid = SpawnChild(dir, "write", reported + 1, &fd);
        ASSERT_GT(pid, 0);

        // The moment: after a seeded number of completed steps (0 = while starting or opening),
        // plus a seeded pause so the kill falls anywhere inside the next write or a checkpoint.
        int stepsBeforeKill = int(rng() % 41);
        auto pause = std::chrono::microseconds(rng() % 400);
        bool childDied = false;
        for (int n = 0; n < stepsBeforeKill; ++n) {
            std::int32_t done;
            if (!ReadReport(fd, &done)) {
                childDied = true;
                break;
            }
            reported = done;
        }
        std::this_thread::sleep_for(pause);
        ::kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        std::int32_t done;
        while (ReadReport(fd, &done)) reported = done;
        close(fd);
        ASSERT_FALSE(childDied) << "the writer stopped by itself, status " << status;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    }
    ASSERT_GT(reported, kills) << "the writers made too little progress to test anything";

    wdtest::LogCapture log;
    {
        eng::SqlitePrefsOptions o;
        o.path = dir.File(eng::kProfileFileName);
        eng::SqlitePrefsStore store(o);
        ASSERT_TRUE(store.Healthy());
        EXPECT_FALSE(store.Recovered());
        // Steps after the last report may have been saved before the kill too.
        std::int32_t latest = store.GetInt("latest", -1);
        EXPECT_GE(latest, reported);
        for (int j = 0; j <= reported; ++j) {
            SCOPED_TRACE(j);
            if (j % 3 == 0) {
                ASSERT_EQ(store.GetInt(StepKey(j), -1), j);
            } else if (j % 3 == 1) {
                ASSERT_EQ(store.GetFloat(StepKey(j), -1.f), StepFloat(j));
            } else {
                ASSERT_EQ(store.GetString(StepKey(j), ""), StepString(j));
            }
        }
    }
    EXPECT_TRUE(log.errors.empty());
    for (const char* leftover : {"damaged", "foreign", ".fresh", ".building", ".tmp"})
        EXPECT_TRUE(dir.Matching(leftover).empty()) << leftover;
    EXPECT_EQ(IntegrityCheck(dir.File(eng::kProfileFileName)), "ok");
    if (!dir.Matching("lastgood").empty()) {
        EXPECT_EQ(IntegrityCheck(dir.File(eng::kProfileFileName) + ".lastgood"), "ok");
    }
}

TEST(PrefsCrash, KilledWriterLosesNoCompletedWrite) {
    KillWriterRepeatedly(120, 20261223);
}

TEST(LongPrefsCrash, ThousandKillsLoseNoCompletedWrite) {
    KillWriterRepeatedly(1000, 20261225);
}

// A profile whose second half is gone, with a last-good copy older than its last writes: each
// round puts those files back, lets a child start rebuilding and kills it at a seeded moment;
// the next start must finish or redo the rebuild and keep the balance and the marker.
void KillDuringRecovery(int rounds, std::uint32_t seed) {
    wdtest::TempDir dir;
    const std::string path = dir.File(eng::kProfileFileName);
    {
        wdtest::LogCapture log;
        eng::SqlitePrefsOptions o;
        o.path = path;
        eng::SqlitePrefsStore store(o);
        ASSERT_TRUE(store.SetString("New", "Choi Lan dau ne"));
        ASSERT_TRUE(store.SetFloat("Coin", 777.f));
        for (int i = 0; i < 1500; ++i)
            ASSERT_TRUE(store.SetString(eng::Str("key", 1000 + i), std::string(120, 'v')));
        store.SaveLastGood();
        ASSERT_TRUE(store.Flush());
        ASSERT_TRUE(store.SetFloat("Coin", 778.f));  // newer than the copy
    }
    std::string damaged = wdtest::ReadBytes(path);
    damaged.resize(damaged.size() / 2);
    const std::string copy = wdtest::ReadBytes(path + ".lastgood");
    ASSERT_FALSE(copy.empty());

    std::mt19937 rng(seed);
    int opened = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
            std::filesystem::remove(e.path());
        wdtest::WriteBytes(path, damaged);
        wdtest::WriteBytes(path + ".lastgood", copy);

        int fd = -1;
        pid_t pid = SpawnChild(dir, "open", 0, &fd);
        ASSERT_GT(pid, 0);
        std::int32_t report = 0;
        ASSERT_TRUE(ReadReport(fd, &report));  // about to open
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 12000));
        ::kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        opened += ReadReport(fd, &report) && report == 1;
        close(fd);

        wdtest::LogCapture log;
        eng::SqlitePrefsOptions o;
        o.path = path;
        eng::SqlitePrefsStore store(o);
        ASSERT_TRUE(store.Healthy());
        EXPECT_EQ(store.GetString("New", ""), "Choi Lan dau ne");
        float coin = store.GetFloat("Coin", -1.f);
        EXPECT_TRUE(coin == 777.f || coin == 778.f) << coin;
    }
    // Some kills came after the rebuild, most inside it or before: both kinds were met.
    EXPECT_LT(opened, rounds);
}

// Two games starting at once on a profile neither has made yet: both open it, neither meets
// "database is locked" while setting up the journal.
TEST(PrefsCrash, TwoProcessesOpenANewProfileAtOnce) {
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        wdtest::TempDir dir;
        int fds[2] = {-1, -1};
        pid_t pids[2];
        for (int i = 0; i < 2; ++i) ASSERT_GT(pids[i] = SpawnChild(dir, "open", 0, &fds[i]), 0);
        for (int i = 0; i < 2; ++i) {
            std::int32_t starting = 0, healthy = 0;
            EXPECT_TRUE(ReadReport(fds[i], &starting) && ReadReport(fds[i], &healthy));
            EXPECT_EQ(healthy, 1) << "child " << i;
            ::kill(pids[i], SIGKILL);
            waitpid(pids[i], nullptr, 0);
            close(fds[i]);
        }
    }
}

TEST(PrefsCrash, KillDuringRecoveryKeepsTheBalance) {
    KillDuringRecovery(30, 7);
}

TEST(LongPrefsCrash, KillsDuringRecoveryKeepTheBalance) {
    KillDuringRecovery(300, 8);
}

}  // namespace
