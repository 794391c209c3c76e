// Cost of the profile store to the main thread on this machine. Goal: no call over 0.1 ms, back to
// back or in bursts, checkpoints included (max_us; over_100us counts the calls above it).
// BM_PrefsRead*: single reads. BM_PrefsWrite/median: single writes back to back.
// BM_PrefsWrite/bursts: writes as play makes them, 8 every 8 ms. BM_PrefsWrite/long_run: 200,000
// writes back to back, a stress no game makes, the writer thread checkpointing all along
// (wal_max_kib shows the WAL kept small). BM_PrefsLastGood: the call that asks for the copy after
// a payout, then (copy_ms, not on the main thread) until the copy is on disk. BM_PrefsFlush: a
// flush after a burst of 8 writes (pause and quit only). BM_SqliteAutoCheckpointWrite: writes
// straight to SQLite with its own checkpoints, as the store did before it had a writer thread.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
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

// Times each call on its own and reports the median, 99.9th percentile and maximum in us, and
// the calls over 0.1 ms.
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
        state.counters["over_100us"] =
            double(ns_.end() - std::upper_bound(ns_.begin(), ns_.end(), 1e5));
    }

  private:
    std::vector<double> ns_;
};

// A filled profile in a folder of its own, removed with it.
struct BenchProfile {
    explicit BenchProfile(int checkpointPages = 256) {
        eng::SqlitePrefsOptions o;
        o.path = dir.File(eng::kProfileFileName);
        o.checkpointPages = checkpointPages;
        walPath = o.path + "-wal";
        store = std::make_unique<eng::SqlitePrefsStore>(o);
        FillProfile(*store);
    }
    ~BenchProfile() { store.reset(); }
    BenchDir dir;
    std::string walPath;
    std::unique_ptr<eng::SqlitePrefsStore> store;
};

const std::string kKeys[] = {"BestScore7", "WatchVideoStickShop3", "BestScore21",
                             "WatchVideoStickPropShop30"};

void BM_PrefsReadInt(benchmark::State& state) {
    BenchProfile profile;
    eng::SqlitePrefsStore& store = *profile.store;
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
    BenchProfile profile;
    eng::SqlitePrefsStore& store = *profile.store;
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
    BenchProfile profile;
    auto& store = profile.store;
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
            walMax = std::max(walMax, std::filesystem::file_size(profile.walPath, ec));
            state.ResumeTiming();
        }
    }
    state.counters["batches"] = double(store->Batches());
    state.counters["wal_max_kib"] = double(walMax) / 1024.0;
    samples.Report(state);
}
BENCHMARK(BM_PrefsWrite)->Name("BM_PrefsWrite/median");

// Writes as a game makes them, in bursts (the end of a run writes coins, scores and mission
// progress together) with pauses between: here 8 writes every 8 ms, a hundred times denser than
// play, with a checkpoint every 32 pages so that the run crosses hundreds of them.
void BM_PrefsWriteBursts(benchmark::State& state) {
    BenchProfile profile(32);
    auto& store = profile.store;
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
            walMax = std::max(walMax, std::filesystem::file_size(profile.walPath, ec));
            burstStart += std::chrono::milliseconds(8);
            std::this_thread::sleep_until(burstStart);
            state.ResumeTiming();
        }
    }
    state.counters["batches"] = double(store->Batches());
    state.counters["wal_max_kib"] = double(walMax) / 1024.0;
    samples.Report(state);
}
BENCHMARK(BM_PrefsWriteBursts)->Name("BM_PrefsWrite/bursts")->Iterations(8000);
BENCHMARK(BM_PrefsWrite)->Name("BM_PrefsWrite/long_run")->Iterations(200000);

// The end of a run: the payout's writes, then the request for a last-good copy.
void BM_PrefsLastGood(benchmark::State& state) {
    BenchProfile profile;
    eng::SqlitePrefsStore& store = *profile.store;
    Samples samples(std::size_t(state.max_iterations));
    std::vector<double> copyMs;
    std::int32_t n = 0;
    for (auto _ : state) {
        store.SetFloat("Coin", float(++n));
        store.SetInt("BestScore1", n);
        auto t0 = Clock::now();
        store.SaveLastGood();
        samples.Add(Clock::now() - t0);
        state.PauseTiming();
        std::uint64_t before = store.LastGoodCopies();
        while (store.LastGoodCopies() == before) std::this_thread::yield();
        copyMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        state.ResumeTiming();
    }
    std::sort(copyMs.begin(), copyMs.end());
    state.counters["copy_ms_median"] = copyMs[copyMs.size() / 2];
    state.counters["copy_ms_max"] = copyMs.back();
    samples.Report(state);
}
BENCHMARK(BM_PrefsLastGood)->Iterations(200);

void BM_PrefsFlush(benchmark::State& state) {
    BenchProfile profile;
    eng::SqlitePrefsStore& store = *profile.store;
    Samples samples(std::size_t(state.max_iterations));
    std::int32_t n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 8; ++i) store.SetInt(kKeys[i & 3], ++n);
        state.ResumeTiming();
        auto t0 = Clock::now();
        store.Flush();
        samples.Add(Clock::now() - t0);
    }
    samples.Report(state);
}
BENCHMARK(BM_PrefsFlush)->Iterations(2000);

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
