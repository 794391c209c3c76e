/*
 * Plays many simulated runs for each pairing of map and vehicle and sums them up in a report.
 * BuildPlan lists the pairings, Tasks numbers the runs that fall to this shard, and PlayAll hands
 * them one by one to forked worker processes over pipes. Each worker answers with a line of JSON,
 * stored under its task number, so the report's order does not depend on which worker finishes
 * first. Summarise turns the records into figures per entry, both for a fresh run and for merged
 * shard reports. A crash in a run costs one worker and becomes a record of its own.
 */
#include "game/CrashLab.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Screenshot.h"
#include "game/Simulation.h"
#include "run/GamePlayCTL.h"
#include "vehicles/Vehicle.h"

namespace {

using OJson = nlohmann::ordered_json;

// [SECTION] the plan

struct Entry {
    int map = 0, vehicle = 0;
    // An empty skipped means the entry can be played; otherwise it holds the reason shown in the
    // report.
    std::string level, vehicleName, skipped;
};

struct Task {
    int index = 0;  ///< in the whole plan, shards included
    // Position in the full entry list, skipped entries included.
    int entry = 0;
    uint64_t seed = 0;
};

/// Catalogue IDs and names of a Data/ list.
std::vector<std::pair<int, std::string>> CatalogueIds(const char* path, const char* nameKey) {
    std::vector<std::pair<int, std::string>> out;
    auto json = eng::resources::LoadJson(path);
    if (!json || !json->is_array()) return out;
    for (const auto& e : *json) {
        // Malformed items are passed over; an item without a usable name is kept with an empty
        // one.
        if (!e.is_object() || !e.contains("ID") || !e["ID"].is_number_integer()) continue;
        std::string name =
            e.contains(nameKey) && e[nameKey].is_string() ? e[nameKey].get<std::string>() : "";
        out.push_back({e["ID"].get<int>(), name});
    }
    return out;
}

/// The vehicle IDs the game scene has a template for (ID 0 never needs one).
std::vector<int> VehicleTemplates() {
    std::vector<int> ids{0};
    // The probe is built for its side effect: GamePlayCTL::_instance and its prefabs are read
    // while it is still in scope. If it is not ready, only ID 0 is returned, and BuildPlan then
    // skips every other vehicle.
    SimulatedRun probe(SimulationOptions{});
    if (!probe.Ready() || !GamePlayCTL::_instance) return ids;
    for (const auto& v : GamePlayCTL::_instance->_VehiclesPrefabs)
        if (v) ids.push_back(v->ID);
    return ids;
}

// Crosses each chosen map with each chosen vehicle. Pairings that cannot be played stay in the
// list with a reason, so the report can show them; only an empty map catalogue makes the whole
// plan fail.
bool BuildPlan(const LabOptions& o, std::vector<Entry>& entries, std::string& error) {
    auto maps = CatalogueIds("Data/Map", "LevelName");
    auto vehicles = CatalogueIds("Data/VehicleShop", "NameVehicle");
    if (maps.empty()) {
        error = "the catalogue Data/Map lists no maps";
        return false;
    }
    auto name = [](const auto& list, int id, std::string& out) {
        for (const auto& [i, n] : list)
            if (i == id) {
                out = n;
                return true;
            }
        return false;
    };
    std::vector<int> mapIds = o.maps, vehicleIds = o.vehicles;
    if (mapIds.empty())
        for (const auto& m : maps) mapIds.push_back(m.first);
    if (vehicleIds.empty()) {
        // ID 0, the run without a vehicle, comes first and is left out of the loop so that a
        // catalogue listing it does not add it twice.
        vehicleIds.push_back(0);
        for (const auto& v : vehicles)
            if (v.first != 0) vehicleIds.push_back(v.first);
    }
    std::vector<int> templates = VehicleTemplates();
    for (int m : mapIds) {
        for (int v : vehicleIds) {
            Entry e;
            e.map = m;
            e.vehicle = v;
            if (!name(maps, m, e.level))
                e.skipped = "no such map in Data/Map";
            else if (eng::resources::FindFile("Level/" + e.level).empty())
                e.skipped = "map template Level/" + e.level + " is missing";
            // The first reason found is kept, so a map problem wins over a vehicle problem. name()
            // is called before skipped is tested because it also fills in vehicleName, which a row
            // skipped for its map should still show.
            if (v == 0)
                e.vehicleName = "None";
            else if (!name(vehicles, v, e.vehicleName) && e.skipped.empty())
                e.skipped = "no such vehicle in Data/VehicleShop";
            else if (std::find(templates.begin(), templates.end(), v) == templates.end() &&
                     e.skipped.empty())
                e.skipped = "vehicle template " + e.vehicleName + " is missing";
            entries.push_back(e);
        }
    }
    return true;
}

// Numbers the runs of the whole plan and keeps those of this shard. With two playable entries,
// three runs, seed 1 and shard 2/2, the numbers 1, 3 and 5 are kept: entry 0 with seed 2, then
// entry 1 with seeds 1 and 3. The seed depends on the run and not on the entry, so all entries
// face the same seeds.
std::vector<Task> Tasks(const LabOptions& o, const std::vector<Entry>& entries) {
    std::vector<Task> all;
    int index = 0;
    for (size_t e = 0; e < entries.size(); ++e) {
        if (!entries[e].skipped.empty()) continue;
        for (int r = 0; r < o.runs; ++r, ++index)
            if (index % o.shardCount == o.shardIndex - 1)
                all.push_back({index, int(e), o.seed + uint64_t(r)});
    }
    return all;
}

// Holds the settings that must agree between shards; MergeLabReports compares them. The worker
// count is left out, so shards played with different --jobs still fit together.
OJson LabJson(const LabOptions& o) {
    OJson j;
    j["runsPerEntry"] = o.runs;
    j["seed"] = o.seed;
    j["skin"] = o.skin;
    // Widening a float 0.8 to double gives 0.800000012; rounding to thousandths writes 0.8
    // instead.
    j["power"] = std::round(double(o.power) * 1000) / 1000;
    j["timeLimit"] = o.timeLimit;
    j["maps"] = o.maps;
    j["vehicles"] = o.vehicles;
    j["shards"] = o.shardCount;
    return j;
}

// [SECTION] one run, in a worker

/// The simulation of task `t` of entry `e`: what a worker plays and what a crashed run reports.
SimulationOptions TaskOptions(const LabOptions& o, const Entry& e, const Task& t) {
    SimulationOptions so;
    so.map = e.map;
    so.vehicle = e.vehicle;
    so.skin = o.skin;
    so.power = o.power;
    so.seed = t.seed;
    so.timeLimit = o.timeLimit;
    return so;
}

// Plays one run and adds the lab's own fields to the simulation's JSON. CrashedRecord must supply
// the same fields, since Summarise reads both kinds alike.
OJson PlayTask(const LabOptions& o, const Entry& e, const Task& t) {
    SimulationOptions so = TaskOptions(o, e, t);
    int errors = 0;
    // The sink holds a reference to the local counter, so it has to be replaced before this
    // function returns.
    eng::log::SetSink([&errors](bool isError, std::string_view) { errors += isError; });
    SimulationResult r;
    bool played = SimulateRun(so, r);
    eng::log::SetSink({});
    OJson j = OJson::parse(SimulationJson(so, r));
    j["index"] = t.index;
    j["played"] = played;
    j["crashed"] = false;
    j["errors"] = errors;
    j["simulatedSeconds"] = std::round(r.simulatedSeconds * 1000) / 1000;
    return j;
}

// A pipe may take only part of a long record, so the loop goes on from the first unsent byte and
// retries when a signal interrupts the call.
bool WriteAll(int fd, const std::string& s) {
    size_t done = 0;
    while (done < s.size()) {
        ssize_t n = write(fd, s.data() + done, s.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

[[noreturn]] void WorkerMain(int in, int out, const LabOptions& o,
                             const std::vector<Entry>& entries, const std::vector<Task>& tasks) {
    // Only the result pipe speaks: whatever the game prints goes nowhere, errors are counted.
    int devnull = open("/dev/null", O_WRONLY);
    if (devnull >= 0) {
        dup2(devnull, STDOUT_FILENO);
        close(devnull);
    }
    eng::log::SetQuiet(true);
    int32_t k = 0;
    // Blocks until the parent sends a task number. The loop ends on the stop value -1, or on end
    // of file once the parent has closed its end.
    while (read(in, &k, sizeof k) == sizeof k && k >= 0 && size_t(k) < tasks.size()) {
        const Task& t = tasks[size_t(k)];
        OJson j = PlayTask(o, entries[size_t(t.entry)], t);
        // dump() without an indent puts the record on one line and escapes line breaks inside
        // strings, so the newline marks its end for the parent.
        if (!WriteAll(out, std::to_string(k) + " " + j.dump() + "\n")) break;
    }
    // _exit skips the exit handlers and static destructors that the fork copied from the parent.
    _exit(0);
}

// [SECTION] the workers, from the parent

struct Worker {
    pid_t pid = -1;
    int in = -1, out = -1;  ///< parent's ends: task indices in, result lines out
    int task = -1;          ///< the task it plays, -1 when idle
    // Bytes received after the last complete line.
    std::string buffer;
};

// Starts a worker with two pipes, one for task numbers and one for results, and stores the
// parent's ends in w. The child gets the entries and tasks through the fork, so a task number is
// enough to tell it what to play.
bool Spawn(Worker& w, const LabOptions& o, const std::vector<Entry>& entries,
           const std::vector<Task>& tasks, std::vector<Worker>& all) {
    int down[2], up[2];
    if (pipe(down) != 0) return false;
    if (pipe(up) != 0) {
        close(down[0]);
        close(down[1]);
        return false;
    }
    // Text still waiting in stdio buffers would be copied by the fork and could be printed twice.
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        // A kept copy of another worker's task pipe would hold it open after the parent closes its
        // own end, and that worker would never see end of file.
        for (Worker& other : all) {  // the others' pipes are none of this worker's business
            if (other.in >= 0) close(other.in);
            if (other.out >= 0) close(other.out);
        }
        close(down[1]);
        close(up[0]);
        WorkerMain(down[0], up[1], o, entries, tasks);
    }
    // The parent must drop the child's ends: with up[1] still open here, the death of the worker
    // would not show as end of file on its result pipe.
    close(down[0]);
    close(up[1]);
    // Clears the half-received line and the task of a dead worker whose slot is being used again.
    w = Worker{};
    w.pid = pid;
    w.in = down[1];
    w.out = up[0];
    return true;
}

// The task is noted before the write, so if the worker is already dead, PlayAll still knows which
// run to record when the pipe closes.
bool Send(Worker& w, int task) {
    int32_t k = task;
    w.task = task;
    return write(w.in, &k, sizeof k) == sizeof k;
}

OJson CrashedRecord(const LabOptions& o, const Entry& e, const Task& t, int status) {
    // A default result gives the record every field of a played run.
    OJson j = OJson::parse(SimulationJson(TaskOptions(o, e, t), SimulationResult{}));
    j["index"] = t.index;
    j["played"] = false;
    j["crashed"] = true;
    // A worker that exited without a signal is recorded with 0.
    j["signal"] = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    j["errors"] = 0;
    j["simulatedSeconds"] = 0;
    return j;
}

void Progress(size_t done, size_t total) {
    constexpr int kWidth = 40;
    // 25 of 100 runs fill 10 of the 40 places: the precision cuts the string to 10 marks and the
    // field width adds 30 blanks. With no runs at all the bar is full, which avoids dividing by
    // zero.
    int filled = total ? int(double(done) / double(total) * kWidth) : kWidth;
    std::fprintf(stderr, "\rcrash lab [%.*s%*s] %zu/%zu runs", filled,
                 "########################################", kWidth - filled, "", done, total);
    if (done == total) std::fputc('\n', stderr);
    std::fflush(stderr);
}

// Returns one record per task in task order; an entry that is still null has no result yet. The
// parent only waits and bookkeeps, while the simulations run in the children.
std::vector<OJson> PlayAll(const LabOptions& o, const std::vector<Entry>& entries,
                           const std::vector<Task>& tasks, int jobs) {
    std::vector<OJson> results(tasks.size());
    // No more workers than tasks, but at least one: 8 jobs for 3 tasks start 3 workers.
    std::vector<Worker> workers(size_t(std::max(1, std::min<int>(jobs, int(tasks.size())))));
    size_t next = 0, done = 0;
    // A worker holds one task at a time and gets the next after answering, so slow runs do not
    // hold up a fixed share of the plan. When none are left, task becomes -1, so its coming exit
    // is not taken for a crash.
    auto feed = [&](Worker& w) {
        if (next < tasks.size()) {
            Send(w, int(next++));
        } else {
            w.task = -1;
            int32_t stop = -1;
            (void)!write(w.in, &stop, sizeof stop);
        }
    };
    std::signal(SIGPIPE, SIG_IGN);  // a dead worker's pipe must not kill the lab
    for (Worker& w : workers)
        if (Spawn(w, o, entries, tasks, workers)) feed(w);
    if (o.progress) Progress(0, tasks.size());
    while (done < tasks.size()) {
        // Rebuilt on each pass because pipes close and replacements bring new ones. who runs
        // parallel to fds, and its pointers stay valid because workers never changes size.
        std::vector<pollfd> fds;
        std::vector<Worker*> who;
        for (Worker& w : workers)
            if (w.out >= 0) {
                fds.push_back({w.out, POLLIN, 0});
                who.push_back(&w);
            }
        if (fds.empty()) break;  // no worker could be started
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (size_t i = 0; i < fds.size(); ++i) {
            // Tests for any event, since a closed pipe may report a hang-up without POLLIN; read
            // then returns 0 and leads to the code below.
            if (!fds[i].revents) continue;
            Worker& w = *who[i];
            char buf[65536];
            ssize_t n = read(w.out, buf, sizeof buf);
            if (n > 0) {
                w.buffer.append(buf, size_t(n));
                size_t nl;
                // One read can bring part of a record or end in the middle of one, so only
                // complete lines are taken out and the rest waits in the buffer.
                while ((nl = w.buffer.find('\n')) != std::string::npos) {
                    std::string line = w.buffer.substr(0, nl);
                    w.buffer.erase(0, nl + 1);
                    size_t space = line.find(' ');
                    int k = std::atoi(line.substr(0, space).c_str());
                    // The null test keeps done from counting a task twice, which would end the
                    // loop before all results are in.
                    if (k >= 0 && size_t(k) < tasks.size() && results[size_t(k)].is_null()) {
                        results[size_t(k)] = OJson::parse(line.substr(space + 1));
                        ++done;
                        if (o.progress) Progress(done, tasks.size());
                    }
                    feed(w);
                }
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            // The worker is gone: its run crashed the process. Record it and carry on.
            close(w.out);
            close(w.in);
            // The value -1 keeps the closed descriptors out of the next poll and out of the final
            // clean-up.
            w.out = w.in = -1;
            int status = 0;
            waitpid(w.pid, &status, 0);
            // A worker that was told to stop also ends up here, with task -1, and leaves no
            // record. For a real crash, a replacement is started only while unsent tasks remain.
            if (w.task >= 0 && results[size_t(w.task)].is_null()) {
                const Task& t = tasks[size_t(w.task)];
                results[size_t(w.task)] = CrashedRecord(o, entries[size_t(t.entry)], t, status);
                ++done;
                if (o.progress) Progress(done, tasks.size());
                if (next < tasks.size() && Spawn(w, o, entries, tasks, workers)) feed(w);
            }
        }
    }
    // Closing the task pipe first lets a worker waiting in read see end of file and exit, so
    // waitpid does not wait for it forever.
    for (Worker& w : workers) {
        if (w.in >= 0) close(w.in);
        if (w.out >= 0) close(w.out);
        if (w.pid > 0) waitpid(w.pid, nullptr, 0);
    }
    return results;
}

// [SECTION] the summary

double Quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    // Interpolates between neighbours in the sorted list. For 10, 20, 40, 80 and q 0.25 the
    // position is 0.75, which gives 10 + 10 * 0.75 = 17.5. Clamping hi covers a single value and q
    // 1.
    double at = q * double(v.size() - 1);
    size_t lo = size_t(std::floor(at));
    size_t hi = std::min(lo + 1, v.size() - 1);
    return v[lo] + (v[hi] - v[lo]) * (at - double(lo));
}

double R3(double v) {
    return std::round(v * 1000.0) / 1000.0;
}

OJson Quartiles(const std::vector<double>& v) {
    OJson j;
    j["q1"] = R3(Quantile(v, 0.25));
    j["median"] = R3(Quantile(v, 0.5));
    j["q3"] = R3(Quantile(v, 0.75));
    return j;
}

/// Summaries per entry from the plan's entries and every run's record.
OJson Summarise(const OJson& plan, const OJson& runs) {
    // Groups the runs by map and vehicle ID. The pointers refer to elements of runs, so it must
    // not change while they are in use.
    std::map<std::pair<int, int>, std::vector<const OJson*>> by;
    for (const OJson& r : runs) by[{r["map"].get<int>(), r["vehicle"].get<int>()}].push_back(&r);
    OJson out = OJson::array();
    for (const OJson& e : plan) {
        OJson s;
        s["map"] = e["map"];
        s["level"] = e["level"];
        s["vehicle"] = e["vehicle"];
        s["vehicleName"] = e["vehicleName"];
        // The skipped field appears only in such rows, and LabReportMarkdown uses its presence to
        // tell them from rows with figures.
        if (!e["skipped"].get<std::string>().empty()) {
            s["skipped"] = e["skipped"];
            out.push_back(s);
            continue;
        }
        const auto& list = by[{e["map"].get<int>(), e["vehicle"].get<int>()}];
        std::vector<double> score, coins;
        double seconds = 0, bones = 0, tears = 0, parts = 0, turns = 0, flips = 0;
        int finished = 0, crashed = 0, errors = 0, within = 0;
        for (const OJson* r : list) {
            score.push_back((*r)["score"].get<double>());
            coins.push_back((*r)["coins"].get<double>());
            bool fin = (*r)["finished"].get<bool>();
            finished += fin;
            crashed += (*r)["crashed"].get<bool>();
            errors += (*r)["errors"].get<int>();
            // Only finished runs of at most 60 game seconds count, but the share is taken over all
            // runs: 6 of 10 gives 0.6 even if 2 of the 10 crashed.
            within += fin && (*r)["gameSeconds"].get<double>() <= 60.0;
            seconds += (*r)["gameSeconds"].get<double>();
            bones += (*r)["boneBreaks"].get<double>();
            tears += (*r)["tornParts"].get<double>();
            parts += (*r)["vehicleParts"].get<double>();
            turns += (*r)["turns"].get<double>();
            flips += (*r)["flips"].get<double>();
        }
        // An entry may have no runs in this shard; dividing by 1 then gives zeros instead of NaN.
        double n = list.empty() ? 1 : double(list.size());
        s["runs"] = list.size();
        s["finished"] = finished;
        s["crashed"] = crashed;
        s["errorLines"] = errors;
        s["score"] = Quartiles(score);
        s["coins"] = Quartiles(coins);
        s["endedWithin60s"] = R3(within / n);
        s["meanGameSeconds"] = R3(seconds / n);
        s["meanBoneBreaks"] = R3(bones / n);
        s["meanTornParts"] = R3(tears / n);
        s["meanVehicleParts"] = R3(parts / n);
        s["meanTurns"] = R3(turns / n);
        s["meanFlips"] = R3(flips / n);
        out.push_back(s);
    }
    return out;
}

OJson PlanJson(const std::vector<Entry>& entries) {
    OJson plan = OJson::array();
    for (const Entry& e : entries)
        plan.push_back({{"map", e.map},
                        {"level", e.level},
                        {"vehicle", e.vehicle},
                        {"vehicleName", e.vehicleName},
                        {"skipped", e.skipped}});
    return plan;
}

int DefaultJobs() {
    // sysconf returns -1 when it cannot tell, which becomes one worker.
    long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? int(n) : 1;
}

}  // namespace

// Plans, plays and sums up this shard. The report is filled in before the run count is checked, so
// out may hold partial results when this returns false.
bool RunCrashLab(const LabOptions& o, LabReport& out, std::string& error) {
    // Tasks divides by shardCount, so zero must be refused before the plan is built.
    if (o.runs < 1 || o.shardCount < 1 || o.shardIndex < 1 || o.shardIndex > o.shardCount) {
        error = "the lab needs at least one run and a shard I/N with 1 <= I <= N";
        return false;
    }
    std::vector<Entry> entries;
    if (!BuildPlan(o, entries, error)) return false;
    std::vector<Task> tasks = Tasks(o, entries);
    int jobs = o.jobs > 0 ? o.jobs : DefaultJobs();
    auto start = std::chrono::steady_clock::now();
    std::vector<OJson> results = PlayAll(o, entries, tasks, jobs);
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    out.lab = LabJson(o);
    out.lab["shard"] = o.shardIndex;
    out.lab["plan"] = PlanJson(entries);
    out.runs = OJson::array();
    double simulated = 0;
    for (OJson& r : results) {
        if (r.is_null()) continue;  // only when no worker could be started
        simulated += r["simulatedSeconds"].get<double>();
        out.runs.push_back(std::move(r));
    }
    // Runs after the records have moved into out.runs, since Summarise keeps pointers to them
    // while it works.
    out.entries = Summarise(out.lab["plan"], out.runs);
    out.timing = {{"jobs", std::min<int>(jobs, std::max<int>(1, int(tasks.size())))},
                  {"wallSeconds", R3(wall)},
                  {"simulatedSeconds", R3(simulated)},
                  {"simulatedPerWallSecond", R3(wall > 0 ? simulated / wall : 0)}};
    if (out.runs.size() != tasks.size()) {
        error = "the lab could not start its worker processes";
        return false;
    }
    return true;
}

// Joins shard reports into one, provided that all come from the same plan and each shard is there
// exactly once. The files may be given in any order, and out is not touched until those checks
// have passed.
bool MergeLabReports(const std::vector<std::string>& files, LabReport& out, std::string& error) {
    OJson lab;
    // Keyed by the run's number in the whole plan, which puts the runs of all shards back into the
    // order of an undivided lab.
    std::map<int, OJson> runs;
    std::vector<bool> shards;
    double simulated = 0, wall = 0;
    int jobs = 0;
    for (const std::string& f : files) {
        std::ifstream in(f);
        // With exceptions turned off, bad text or an unopened file gives a discarded value, caught
        // by the next test.
        OJson j = OJson::parse(in, nullptr, false);
        if (!in.is_open() || j.is_discarded() || !j.is_object() || !j.contains("lab") ||
            !j.contains("runs") || !j["runs"].is_array()) {
            error = f + " is no crash-lab report";
            return false;
        }
        OJson l = j["lab"];
        int shard = l.value("shard", 0);
        // The shard number is the one setting that differs between shards, so it is taken out
        // before the comparison. The plan stays in, so shards that skipped different entries do
        // not match.
        l.erase("shard");
        if (lab.is_null()) {
            lab = l;
            shards.assign(size_t(std::max(1, lab.value("shards", 1))), false);
        } else if (l != lab) {
            error = f + " is a shard of another plan";
            return false;
        }
        // A report without a shard number reads as 0 and is refused here too.
        if (shard < 1 || size_t(shard) > shards.size() || shards[size_t(shard - 1)]) {
            error = f + ": shard " + std::to_string(shard) + " is out of range or given twice";
            return false;
        }
        shards[size_t(shard - 1)] = true;
        try {
            for (const OJson& r : j["runs"]) runs[r.at("index").get<int>()] = r;
            if (j.contains("timing")) {
                // Simulated time and workers add up, while wall time is the longest shard, as if
                // all ran side by side. Two shards of 3000 simulated seconds with walls of 100 and
                // 120 give 6000 / 120 = 50.
                simulated += j["timing"].value("simulatedSeconds", 0.0);
                wall = std::max(wall, j["timing"].value("wallSeconds", 0.0));
                jobs += j["timing"].value("jobs", 0);
            }
        } catch (const std::exception& ex) {
            error = f + ": " + ex.what();
            return false;
        }
    }
    if (lab.is_null()) {
        error = "no reports to merge";
        return false;
    }
    size_t missing = size_t(std::count(shards.begin(), shards.end(), false));
    if (missing) {
        error = std::to_string(missing) + " of " + std::to_string(shards.size()) +
                " shards are missing";
        return false;
    }
    out.lab = lab;
    // The result counts as shard 1 of 1, since it now covers the whole plan.
    out.lab["shards"] = 1;
    out.lab["shard"] = 1;
    out.runs = OJson::array();
    for (auto& [index, r] : runs) out.runs.push_back(r);
    try {
        out.entries = Summarise(out.lab["plan"], out.runs);
    } catch (const std::exception& ex) {
        error = std::string("the reports' runs do not read: ") + ex.what();
        return false;
    }
    out.timing = {{"jobs", jobs},
                  {"wallSeconds", R3(wall)},
                  {"simulatedSeconds", R3(simulated)},
                  {"simulatedPerWallSecond", R3(wall > 0 ? simulated / wall : 0)}};
    return true;
}

// Uses the keys that MergeLabReports reads back. The entries are not read there but worked out
// again from the runs.
nlohmann::ordered_json LabReportJson(const LabReport& r) {
    OJson j;
    j["lab"] = r.lab;
    j["entries"] = r.entries;
    j["runs"] = r.runs;
    j["timing"] = r.timing;
    return j;
}

// Writes a table row per played entry, then the skipped ones grouped by reason, then the timing.
std::string LabReportMarkdown(const LabReport& r) {
    std::ostringstream md;
    auto q = [](const OJson& j) {
        // %g drops trailing zeros, so 17.5 is not printed as 17.500.
        char buf[96];
        std::snprintf(buf, sizeof buf, "%g / %g / %g", j["q1"].get<double>(),
                      j["median"].get<double>(), j["q3"].get<double>());
        return std::string(buf);
    };
    md << "# Crash lab report\n\n"
       << r.lab["runsPerEntry"].get<int>() << " runs per map and vehicle, seeds "
       << r.lab["seed"].get<uint64_t>() << " on, skin " << r.lab["skin"].get<int>() << ", gauge "
       << r.lab["power"].get<double>() << ".\n\n"
       << "| Map | Vehicle | Runs | Score q1 / median / q3 | Coins q1 / median / q3 | Ended in 60 "
          "s "
          "| Game s | Bones | Tears | Parts | Turns | Flips |\n"
       << "|---|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n";
    std::vector<const OJson*> skipped;
    for (const OJson& e : r.entries) {
        if (e.contains("skipped")) {
            skipped.push_back(&e);
            continue;
        }
        char line[512];
        std::snprintf(line, sizeof line,
                      "| %d %s | %d %s | %d | %s | %s | %.0f %% | %.2f | %.2f | %.2f | %.2f | "
                      "%.2f | %.2f |\n",
                      e["map"].get<int>(), e["level"].get<std::string>().c_str(),
                      e["vehicle"].get<int>(), e["vehicleName"].get<std::string>().c_str(),
                      e["runs"].get<int>(), q(e["score"]).c_str(), q(e["coins"]).c_str(),
                      e["endedWithin60s"].get<double>() * 100, e["meanGameSeconds"].get<double>(),
                      e["meanBoneBreaks"].get<double>(), e["meanTornParts"].get<double>(),
                      e["meanVehicleParts"].get<double>(), e["meanTurns"].get<double>(),
                      e["meanFlips"].get<double>());
        md << line;
        // Includes the crashed runs: 10 runs with 7 finished and 2 crashed read as 3 unfinished, 2
        // of them crashed. The extra row appears only if there is something to tell.
        int bad = e["runs"].get<int>() - e["finished"].get<int>();
        if (bad || e["errorLines"].get<int>())
            md << "|  | " << bad << " runs did not finish (" << e["crashed"].get<int>()
               << " crashed), " << e["errorLines"].get<int>() << " error lines |||||||||||\n";
    }
    md << "\nGame s: mean game seconds from the launch to the end panel. Turns: whole turns the "
          "body really made; Flips: the end panel's flips figure (1, 3, 6, 10 with each flip).\n";
    if (!skipped.empty()) {
        // One line per reason: a missing map or vehicle template skips a whole row or column.
        std::vector<std::pair<std::string, int>> reasons;
        for (const OJson* e : skipped) {
            std::string why = (*e)["skipped"].get<std::string>();
            // A linear search keeps the reasons in the order of the plan, which a sorted map would
            // lose.
            auto it = std::find_if(reasons.begin(), reasons.end(),
                                   [&](const auto& p) { return p.first == why; });
            if (it == reasons.end())
                reasons.push_back({why, 1});
            else
                ++it->second;
        }
        md << "\nSkipped " << skipped.size() << " map x vehicle entries:\n\n";
        for (const auto& [why, n] : reasons) md << "- " << why << " (" << n << ")\n";
    }
    char timing[256];
    std::snprintf(timing, sizeof timing,
                  "\nTiming (this machine): %d workers, %.1f simulated seconds in %.1f s wall, "
                  "%.0f simulated seconds per wall second.\n",
                  r.timing.value("jobs", 0), r.timing.value("simulatedSeconds", 0.0),
                  r.timing.value("wallSeconds", 0.0),
                  r.timing.value("simulatedPerWallSecond", 0.0));
    md << timing;
    return md.str();
}

// Writes both forms next to each other: "night.json", "night.md" and "night" all give night.md and
// night.json. A failed Markdown write is logged and the JSON is then not attempted.
bool WriteLabReport(const LabReport& r, const std::string& file) {
    std::string base = file;
    for (const char* ext : {".md", ".json"}) {
        size_t n = std::strlen(ext);
        // The size test leaves a name that is nothing but the extension as it is, so the base
        // never becomes empty here.
        if (base.size() > n && base.compare(base.size() - n, n, ext) == 0)
            base.resize(base.size() - n);
    }
    auto write = [](const std::string& path, const std::string& text) {
        std::string why;
        if (eng::WriteFileChecked(path, text.data(), text.size(), why)) return true;
        eng::log::Error(eng::Str("crash lab: cannot write ", path, ": ", why));
        return false;
    };
    return write(base + ".md", LabReportMarkdown(r)) &&
           write(base + ".json", LabReportJson(r).dump(1) + "\n");
}
