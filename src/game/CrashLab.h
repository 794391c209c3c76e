// The crash lab: N seeded runs per map x vehicle, played on worker processes, summed up in a
// report (a Markdown table and JSON) for balance work. Runs are independent and seeded, so the
// figures are the same for any number of workers; a plan can be cut into shards that run
// anywhere and be joined again with MergeLabReports.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct LabOptions {
    int runs = 20;              ///< runs per map x vehicle
    std::vector<int> maps;      ///< empty: every map of the catalogue
    std::vector<int> vehicles;  ///< empty: no vehicle and every vehicle of the catalogue
    uint64_t seed = 1;          ///< run r of every entry plays seed + r
    int skin = 1;
    float power = 0.8f;
    int jobs = 0;  ///< worker processes; 0: every core
    int shardIndex = 1, shardCount = 1;
    double timeLimit = 120;  ///< game seconds after the launch before a run is given up
    bool progress = false;   ///< draw a progress bar on stderr
};

/// A report: the plan, every run's record and the summary per entry. `timing` is the only
/// part that depends on the machine.
struct LabReport {
    nlohmann::ordered_json lab;      ///< the options the plan came from
    nlohmann::ordered_json entries;  ///< per map x vehicle: summary, or why it was skipped
    nlohmann::ordered_json runs;     ///< per run, by plan index: the run's JSON and how it ended
    nlohmann::ordered_json timing;   ///< workers, wall and simulated seconds
};

/// Plays the plan (this shard of it). False with `error` when nothing can be planned (no
/// catalogue, no map named exists).
bool RunCrashLab(const LabOptions& options, LabReport& out, std::string& error);

/// Joins shard reports of one plan; false with `error` when they belong to different plans,
/// overlap, or a file does not read.
bool MergeLabReports(const std::vector<std::string>& files, LabReport& out, std::string& error);

nlohmann::ordered_json LabReportJson(const LabReport& report);
std::string LabReportMarkdown(const LabReport& report);
/// Writes FILE.md and FILE.json (FILE without its .md or .json ending); false (logged) when a
/// write fails.
bool WriteLabReport(const LabReport& report, const std::string& file);
