// Killing the game at any moment loses no completed write. A child copy of this test program
// writes the profile in a loop and reports each write through a pipe after it returned; the test
// kills it with SIGKILL at seeded moments, again and again on the same file, then checks that
// every reported write is there and the file is sound.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <random>
#include <thread>

#include "PrefsTestSupport.h"
#include "engine/data/SqlitePrefsStore.h"

extern char** environ;

namespace {

constexpr const char* kChildDirEnv = "WRECKDOLL_TEST_WRITER_DIR";
constexpr const char* kChildStartEnv = "WRECKDOLL_TEST_WRITER_START";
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

// The child: runs before gtest when the parent asked for a writer, and never returns.
int RunWriterIfAsked() {
    const char* dir = std::getenv(kChildDirEnv);
    if (!dir) return 0;
    int start = std::atoi(std::getenv(kChildStartEnv));
    eng::SqlitePrefsOptions o;
    o.path = std::string(dir) + eng::kProfileFileName;
    o.checkpointPages = 8;  // checkpoints often, so kills land inside them too
    eng::SqlitePrefsStore store(o);
    if (!store.Healthy() || store.Recovered()) _exit(3);
    for (int j = start; j < INT_MAX; ++j) {
        if (!WriteStep(store, j)) _exit(4);
        std::int32_t done = j;
        if (write(kReportFd, &done, sizeof done) != sizeof done) _exit(5);
    }
    _exit(0);
}

[[maybe_unused]] const int kWriter = RunWriterIfAsked();

std::string SelfPath() {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, size_t(n)) : std::string();
}

TEST(PrefsCrash, KilledWriterLosesNoCompletedWrite) {
    wdtest::TempDir dir;
    const std::string exe = SelfPath();
    ASSERT_FALSE(exe.empty());
    std::mt19937 rng(20261223);
    constexpr int kKills = 120;
    int reported = -1;  // the highest step any child reported as done
    for (int kill = 0; kill < kKills; ++kill) {
        int fds[2];
        ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], kReportFd);
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) env.emplace_back(*e);
        env.push_back(eng::Str(kChildDirEnv, "=", dir.Path()));
        env.push_back(eng::Str(kChildStartEnv, "=", reported + 1));
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string arg0 = exe;
        char* argv[] = {arg0.data(), nullptr};
        pid_t pid = 0;
        int spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        ASSERT_EQ(spawned, 0);

        // The moment: after a seeded number of completed steps (0 = while starting or opening),
        // plus a seeded pause so the kill falls anywhere inside the next write or a checkpoint.
        int stepsBeforeKill = int(rng() % 41);
        auto pause = std::chrono::microseconds(rng() % 400);
        bool childDied = false;
        for (int n = 0; n < stepsBeforeKill; ++n) {
            std::int32_t done;
            if (read(fds[0], &done, sizeof done) != sizeof done) {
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
        while (read(fds[0], &done, sizeof done) == sizeof done) reported = done;
        close(fds[0]);
        ASSERT_FALSE(childDied) << "the writer stopped by itself, status " << status;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    }
    ASSERT_GT(reported, kKills) << "the writers made too little progress to test anything";

    wdtest::LogCapture log;
    {
        eng::SqlitePrefsOptions o;
        o.path = dir.File(eng::kProfileFileName);
        eng::SqlitePrefsStore store(o);
        ASSERT_TRUE(store.Healthy());
        EXPECT_FALSE(store.Recovered());
        // The step after the last report may have finished before the kill, never more.
        std::int32_t latest = store.GetInt("latest", -1);
        EXPECT_TRUE(latest == reported || latest == reported + 1) << latest << " vs " << reported;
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
    EXPECT_TRUE(dir.Matching("damaged").empty());

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(dir.File(eng::kProfileFileName).c_str(), &db, SQLITE_OPEN_READONLY,
                              nullptr),
              SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "ok");
    sqlite3_finalize(s);
    sqlite3_close(db);
}

}  // namespace
