// Cost of the profile store on this machine. Goals: a read <= 5 us and a write <= 20 us at the
// median, no write over 1 ms. BM_PrefsRead*: single reads. BM_PrefsWrite/median: single writes.
// BM_PrefsWrite/bursts: the long run as play makes it, crossing hundreds of checkpoints (max_us is
// the worst write). BM_PrefsWrite/long_run: 200,000 writes back to back, a stress no game makes:
// the WAL is held to its cap by forced restarts that stall a write each (forced_restarts).
// BM_SqliteAutoCheckpointWrite: the same writes with SQLite's own checkpoint, for reference.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/SqlitePrefsStore.h"

namespace {

using Clock = std::chrono::steady_clock;

class BenchDir {
  public:
    BenchDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "wd-prefs-bench-XXXXXX").string();
        path_ = mkdtemp(pattern.data()) ? pattern + "/" : "";
    }
    ~BenchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string File(const char* name) const { return path_ + name; }

  private:
    std::string path_;
};

// A profile of the size the game keeps: unlock lists, settings, and per-item counters.
void FillProfile(eng::PrefsStore& store) {
    store.SetString("New", "Choi Lan dau ne");
    store.SetString("MapUnLock", "1-2-3-4-5-6");
    store.SetString("Language", "English");
    store.SetFloat("Coin", 1234.f);
    for (int i = 0; i < 40; ++i) {
        store.SetInt(eng::Str("BestScore", i), i * 100);
        store.SetInt(eng::Str("WatchVideoStickShop", i), 3);
        store.SetInt(eng::Str("WatchVideoStickVehicleShop", i), 3);
        store.SetInt(eng::Str("WatchVideoStickPropShop", i), 3);
    }
}

// Times each call on its own and reports the median, 99.9th percentile and maximum in us.
class Samples {
  public:
    explicit Samples(std::size_t expected) { ns_.reserve(expected); }
    void Add(Clock::duration d) {
        ns_.push_back(std::chrono::duration<double, std::nano>(d).count());
    }
    void Report(benchmark::State& state) {
        if (ns_.empty()) return;
        std::sort(ns_.begin(), ns_.end());
        auto at = [&](double q) { return ns_[std::size_t(q * double(ns_.size() - 1))] / 1000.0; };
        state.counters["median_us"] = at(0.5);
        state.counters["p999_us"] = at(0.999);
        state.counters["max_us"] = ns_.back() / 1000.0;
        state.counters["over_1ms"] =
            double(ns_.end() - std::upper_bound(ns_.begin(), ns_.end(), 1e6));
    }

  private:
    std::vector<double> ns_;
};

const std::string kKeys[] = {"BestScore7", "WatchVideoStickShop3", "BestScore21",
                             "WatchVideoStickPropShop30"};

void BM_PrefsReadInt(benchmark::State& state) {
    BenchDir dir;
    eng::SqlitePrefsOptions o;
    o.path = dir.File(eng::kProfileFileName);
    eng::SqlitePrefsStore store(o);
    FillProfile(store);
    Samples samples(1 << 20);
    std::size_t i = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        benchmark::DoNotOptimize(store.GetInt(kKeys[i++ & 3], 0));
        samples.Add(Clock::now() - t0);
    }
    samples.Report(state);
}
BENCHMARK(BM_PrefsReadInt);

void BM_PrefsReadString(benchmark::State& state) {
    BenchDir dir;
    eng::SqlitePrefsOptions o;
    o.path = dir.File(eng::kProfileFileName);
    eng::SqlitePrefsStore store(o);
    FillProfile(store);
    Samples samples(1 << 20);
    for (auto _ : state) {
        auto t0 = Clock::now();
        benchmark::DoNotOptimize(store.GetString("MapUnLock", "1"));
        samples.Add(Clock::now() - t0);
    }
    samples.Report(state);
}
BENCHMARK(BM_PrefsReadString);

// Writes back to back with the checkpointer at its default threshold.
void BM_PrefsWrite(benchmark::State& state) {
    BenchDir dir;
    eng::SqlitePrefsOptions o;
    o.path = dir.File(eng::kProfileFileName);
    auto store = std::make_unique<eng::SqlitePrefsStore>(o);
    FillProfile(*store);
    Samples samples(std::size_t(state.max_iterations));
    std::int32_t n = 0;
    std::uintmax_t walMax = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        store->SetInt(kKeys[n & 3], n);
        samples.Add(Clock::now() - t0);
        if ((++n & 1023) == 0) {
            state.PauseTiming();
            std::error_code ec;
            walMax = std::max(walMax, std::filesystem::file_size(o.path + "-wal", ec));
            state.ResumeTiming();
        }
    }
    state.counters["checkpoints"] = double(store->BackgroundCheckpoints());
    state.counters["forced_restarts"] = double(store->ForcedWalRestarts());
    state.counters["wal_max_kib"] = double(walMax) / 1024.0;
    samples.Report(state);
    store.reset();
}
BENCHMARK(BM_PrefsWrite)->Name("BM_PrefsWrite/median");

// Writes as a game makes them, in bursts (the end of a run writes coins, scores and mission
// progress together) with pauses between: here 8 writes every 8 ms, a hundred times denser than
// play, with a checkpoint every 32 pages so that the run crosses hundreds of them. The WAL then
// starts over after each checkpoint, its sync taken by the checkpointer between bursts.
void BM_PrefsWriteBursts(benchmark::State& state) {
    BenchDir dir;
    eng::SqlitePrefsOptions o;
    o.path = dir.File(eng::kProfileFileName);
    o.checkpointPages = 32;
    auto store = std::make_unique<eng::SqlitePrefsStore>(o);
    FillProfile(*store);
    Samples samples(std::size_t(state.max_iterations));
    std::int32_t n = 0;
    std::uintmax_t walMax = 0;
    auto burstStart = Clock::now();
    for (auto _ : state) {
        auto t0 = Clock::now();
        store->SetInt(kKeys[n & 3], n);
        samples.Add(Clock::now() - t0);
        if ((++n & 7) == 0) {
            state.PauseTiming();
            std::error_code ec;
            walMax = std::max(walMax, std::filesystem::file_size(o.path + "-wal", ec));
            burstStart += std::chrono::milliseconds(8);
            std::this_thread::sleep_until(burstStart);
            state.ResumeTiming();
        }
    }
    state.counters["checkpoints"] = double(store->BackgroundCheckpoints());
    state.counters["forced_restarts"] = double(store->ForcedWalRestarts());
    state.counters["wal_max_kib"] = double(walMax) / 1024.0;
    samples.Report(state);
    store.reset();
}
BENCHMARK(BM_PrefsWriteBursts)->Name("BM_PrefsWrite/bursts")->Iterations(8000);
BENCHMARK(BM_PrefsWrite)->Name("BM_PrefsWrite/long_run")->Iterations(200000);

// Reference: a plain WAL connection whose commits run SQLite's automatic checkpoint every 128
// pages on the writing thread.
void BM_SqliteAutoCheckpointWrite(benchmark::State& state) {
    BenchDir dir;
    sqlite3* db = nullptr;
    sqlite3_open(dir.File("auto.db").c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA "
                 "wal_autocheckpoint=128; CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER, "
                 "value) WITHOUT ROWID",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs VALUES(?1, 1, ?2)", -1, &s, nullptr);
    Samples samples(std::size_t(state.max_iterations));
    int n = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        const std::string& key = kKeys[n & 3];
        sqlite3_bind_text(s, 1, key.data(), int(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(s, 2, n);
        sqlite3_step(s);
        sqlite3_reset(s);
        samples.Add(Clock::now() - t0);
        ++n;
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    samples.Report(state);
}
BENCHMARK(BM_SqliteAutoCheckpointWrite)->Iterations(200000);

}  // namespace
