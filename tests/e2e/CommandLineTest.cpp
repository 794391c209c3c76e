// The executable's command line: every bad value is one line on stderr and a non-zero exit,
// never a crash or a silent default; the window mode refuses to run without a display.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/CommandLine.h"

namespace {

// Two ways of testing one command line. RunGame starts the built executable through the shell,
// sends its stderr to a file and hands back the exit code and that text, so a test sees what a
// user would. The other tests call the parser, the validator and the display check directly, which
// lets them look at parsed fields and pass in a made-up environment. The exit codes are kept
// apart: 2 for a refused argument, 1 for a window without a display.
struct Outcome {
    int exitCode = -1;
    std::string err;
};

/// Runs build/wreckdoll with `args` (already shell-quoted) and `env` in front.
Outcome RunGame(const std::string& args, const std::string& env = "") {
    // The process id keeps test programs running at the same time out of each other's file; within
    // one process each call overwrites the last.
    std::string errFile = std::string(WRECKDOLL_BINARY_DIR) + "/test-output/cli-stderr-" +
                          std::to_string(getpid()) + ".txt";
    std::filesystem::create_directories(std::filesystem::path(errFile).parent_path());
    std::string cmd =
        env + " " + WRECKDOLL_BINARY_DIR + "/wreckdoll " + args + " >/dev/null 2>" + errFile;
    int status = std::system(cmd.c_str());
    Outcome o;
    // A death by signal is folded into the code as a shell reports it, 128 plus the signal:
    // SIGSEGV (11) gives 139, which can't pass for the expected 1 or 2.
    o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::ifstream in(errFile);
    std::stringstream ss;
    ss << in.rdbuf();
    o.err = ss.str();
    return o;
}

}  // namespace

// The quotes inside the cases are for the shell: they let an empty argument or a leading space
// reach the program. The second large seed is 2^64, one more than 64 unsigned bits hold.
TEST(CommandLine, BadValuesGiveOneLineAndExitTwo) {
    const char* cases[] = {
        "--screenshot ''",
        "--seed -1",
        "--seed 18446744073709551616",
        "--seed 12abc",
        "--pose 999",
        "--pose -1",
        "--size 100x100junk",
        "--size 100",
        "--size 8x8",
        "--map 0",
        "--map abc",
        "--map ''",
        "--vehicle -3",
        "--power 1.5",
        "--power nan",
        "--power ' 0.5'",
        "--frames 0",
        "--runs 0",
        "--simulate --runs 5 --jobs 0",
        "--simulate --runs 2 --shard 3/2",
        "--simulate --runs 2 --maps 1,,2",
        "--simulate --runs 2 --maps 1,1",
        "--jobs 4",
        "--simulate --runs 2 --profile /tmp",
        "--bogus",
        "--map",
        "--merge",
        "--merge /nonexistent.json",
        "--simulate --screenshot x.png",
    };
    for (const char* args : cases) {
        SCOPED_TRACE(args);
        Outcome o = RunGame(args);
        EXPECT_EQ(o.exitCode, 2);
        // Must come before the newline check: for empty text both find and size() - 1 give npos,
        // and the comparison would pass.
        ASSERT_FALSE(o.err.empty());
        EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << o.err;  // exactly one line
        EXPECT_EQ(o.err.rfind("wreckdoll: ", 0), 0u) << o.err;
    }
}

TEST(CommandLine, GoodValuesParse) {
    CommandLine cl;
    std::string error;
    ASSERT_EQ(ParseCommandLine(
                  {"--simulate", "--runs", "20", "--maps", "1,3", "--vehicles", "0,18", "--seed",
                   "18446744073709551615", "--jobs", "8", "--shard", "2/4", "--size", "640x480"},
                  cl, error),
              ParseOutcome::Run)
        << error;
    EXPECT_TRUE(ValidateCommandLine(cl, error)) << error;
    EXPECT_EQ(cl.runs, 20);
    EXPECT_EQ(cl.maps, (std::vector<int>{1, 3}));
    EXPECT_EQ(cl.vehicles, (std::vector<int>{0, 18}));
    // 2^64 - 1, the largest seed, must arrive exact; a detour through a signed or floating type
    // would change it.
    EXPECT_EQ(cl.seed, 18446744073709551615ull);
    EXPECT_EQ(cl.shardIndex, 2);
    EXPECT_EQ(cl.shardCount, 4);
    EXPECT_EQ(cl.width, 640);
    EXPECT_EQ(cl.height, 480);
    EXPECT_EQ(ParseCommandLine({"--help"}, cl, error), ParseOutcome::Help);
}

TEST(CommandLine, APoseOutsideTheSetIsRefused) {
    // The set without a vehicle has a handful of poses; 50 is past it.
    Outcome o = RunGame("--simulate --map 1 --pose 50");
    EXPECT_EQ(o.exitCode, 2);
    // Exit code 2 alone could come from another refusal, so the message has to name the pose.
    EXPECT_NE(o.err.find("no pose 50"), std::string::npos) << o.err;
}

TEST(CommandLine, TheWindowNeedsADisplay) {
    Outcome o = RunGame("", "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=");
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_NE(o.err.find("no display"), std::string::npos) << o.err;
    o = RunGame("", "env SDL_VIDEODRIVER=dummy");
    EXPECT_EQ(o.exitCode, 1);

    // HasDisplay takes the variable lookup as a function, so these cases need no change to the
    // real environment.
    auto none = [](const char*) -> const char* { return nullptr; };
    auto x11 = [](const char* n) -> const char* {
        return std::string(n) == "DISPLAY" ? ":0" : nullptr;
    };
    auto dummy = [](const char* n) -> const char* {
        return std::string(n) == "DISPLAY"           ? ":0"
               : std::string(n) == "SDL_VIDEODRIVER" ? "dummy"
                                                     : nullptr;
    };
    auto kms = [](const char* n) -> const char* {
        return std::string(n) == "SDL_VIDEODRIVER" ? "kmsdrm" : nullptr;
    };
    EXPECT_FALSE(HasDisplay(none));
    EXPECT_TRUE(HasDisplay(x11));
    // The dummy driver outweighs a set DISPLAY, while a named kmsdrm driver is enough without one.
    EXPECT_FALSE(HasDisplay(dummy));
    EXPECT_TRUE(HasDisplay(kms));
}
