// The command line of wreckdoll: every option, its range and its one-line error. Parsing never
// exits or prints, so tests and the command-line fuzz target can drive it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CommandLine {
    bool simulate = false;
    bool json = false;
    bool fullscreen = false;
    int map = 1, vehicle = 0, skin = 1, pose = 0;
    bool mapGiven = false;  ///< --map: the window goes straight into a run (development)
    float power = 0.8f;
    uint64_t seed = 1;
    bool seedGiven = false;
    std::string screenshot, screen, profile;
    std::string frameLog;  ///< --frame-log: per-frame times of the window (benchmarks)
    bool screenshotGiven = false;
    int width = 1280, height = 720, frames = 30;

    // The crash lab (--simulate --runs N ...).
    int runs = 0;               ///< 0: one run, not the lab
    std::vector<int> maps;      ///< empty: every map of the catalogue
    std::vector<int> vehicles;  ///< empty: none and every vehicle of the catalogue
    int jobs = 0;               ///< worker processes; 0: every core
    std::string report;         ///< report file (.md and .json); empty: stdout
    int shardIndex = 1, shardCount = 1;
    std::vector<std::string> merge;  ///< shard reports to join
};

enum class ParseOutcome { Run, Help, Error };

/// Reads argv[1..]. On Error, `error` holds one line (no "wreckdoll: " prefix, no newline).
ParseOutcome ParseCommandLine(const std::vector<std::string>& args, CommandLine& out,
                              std::string& error);

/// Checks the combination of options (lab options without --simulate, --profile with the lab).
bool ValidateCommandLine(const CommandLine& cl, std::string& error);

/// The usage text --help prints.
const char* UsageText();

/// Whether a window could be seen: an X or Wayland display, or an SDL video driver named by
/// hand that is not one of SDL's invisible ones. `getenv` is injected for tests.
bool HasDisplay(const char* (*getenv)(const char*));
