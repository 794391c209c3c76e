#include "engine/data/SqlitePrefsStore.h"

#include <pthread.h>
#include <sched.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/PrefsFile.h"
#include "engine/platform/PrefPath.h"

namespace eng {
namespace {

using prefsfile::Rows;
using prefsfile::Value;

// How long a connection waits for another process's lock (a second game, a backup tool).
constexpr int kBusyMs = 5000;

bool IsDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool IsBusy(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

std::int64_t NewProfileId() {
    std::random_device rd;
    std::uint64_t v = (std::uint64_t(rd()) << 32) ^ rd();
    return std::int64_t(v >> 1) | 1;
}

// A write waiting for the writer thread.
struct Op {
    enum Type { kSet, kDelete, kErase, kLastGood } type = kSet;
    std::string key;
    Value value;
};

// Writes waiting for the writer thread: the last one per key (one transaction saves them all
// alike), so that writes faster than the disk never pile up. The writer takes them every few
// writes, so a plain scan finds a key sooner than an index could be kept.
struct Batch {
    std::vector<Op> ops;
    std::uint64_t writes = 0;  // calls folded in, a copy request included
    bool lastGood = false;
    bool erased = false;

    bool Empty() const { return writes == 0; }
    void Clear() {
        ops.clear();
        writes = 0;
        lastGood = erased = false;
    }
    void Add(Op op) {
        ++writes;
        if (op.type == Op::kLastGood) {
            lastGood = true;
            return;
        }
        if (op.type == Op::kErase) {
            ops.clear();
            erased = true;
        } else {
            for (Op& earlier : ops) {
                if (earlier.type != Op::kErase && earlier.key == op.key) {
                    earlier = std::move(op);
                    return;
                }
            }
        }
        ops.push_back(std::move(op));
    }
};

// The lock the main thread shares with the writer, held for a few instructions at a time: a
// spin, because waking from a sleeping mutex can cost the main thread a scheduler delay.
class SpinLock {
  public:
    void lock() {
        for (int spins = 0; taken_.exchange(true, std::memory_order_acquire); ++spins) {
            if (spins > 64) std::this_thread::yield();
        }
    }
    void unlock() { taken_.store(false, std::memory_order_release); }

  private:
    std::atomic<bool> taken_{false};
};

void Apply(const Op& op, Rows& rows) {
    switch (op.type) {
        case Op::kSet:
            rows.insert_or_assign(op.key, op.value);
            break;
        case Op::kDelete:
            rows.erase(op.key);
            break;
        case Op::kErase:
            rows.clear();
            break;
        case Op::kLastGood:
            break;
    }
}

int Exec(sqlite3* db, const char* sql, std::string* why) {
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    if (rc != SQLITE_OK) *why = Str(sql, ": ", err ? err : sqlite3_errstr(rc));
    sqlite3_free(err);
    return rc;
}

// The busy timeout does not cover every lock conflict: SQLite answers BUSY at once where waiting
// could deadlock (two connections both upgrading a read lock, as when two processes set WAL mode
// on a new file). Such a step is simply tried again.
template <typename Step>
int Retrying(Step step) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyMs);
    int rc;
    while (IsBusy(rc = step()) && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return rc;
}

// Runs a statement and keeps the first column of its first rows, joined by "; ".
int QueryText(sqlite3* db, const char* sql, std::string* out, std::string* why, int maxRows = 1) {
    sqlite3_stmt* s = nullptr;
    out->clear();
    int rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    for (int row = 0; rc == SQLITE_OK && row < maxRows; ++row) {
        rc = sqlite3_step(s);
        if (rc == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(s, 0);
            if (row > 0) *out += "; ";
            *out += text ? reinterpret_cast<const char*>(text) : "";
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            rc = SQLITE_OK;
            break;
        }
    }
    if (rc != SQLITE_OK) *why = Str(sql, ": ", sqlite3_errmsg(db));
    sqlite3_finalize(s);
    return rc;
}

// Copies out every row that still reads: a scan forward and, when it stops at a damaged page,
// one backward from the other end.
Rows SqlSalvage(sqlite3* db) {
    Rows rows;
    if (!db) return rows;
    for (const char* sql : {"SELECT key, kind, value FROM prefs ORDER BY key",
                            "SELECT key, kind, value FROM prefs ORDER BY key DESC"}) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) {
            sqlite3_finalize(s);
            break;  // the schema itself does not read
        }
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            if (sqlite3_column_type(s, 0) != SQLITE_TEXT) continue;
            std::string key(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                            size_t(sqlite3_column_bytes(s, 0)));
            Value v;
            if (prefsfile::ColumnValue(s, 1, &v)) rows.emplace(std::move(key), std::move(v));
        }
        sqlite3_finalize(s);
        if (rc == SQLITE_DONE) break;  // read to the end: nothing left for the second scan
    }
    return rows;
}

// The profile's connection and the statements the writer uses.
struct Connection {
    sqlite3* db = nullptr;
    sqlite3_stmt* write = nullptr;
    sqlite3_stmt* del = nullptr;
    sqlite3_stmt* erase = nullptr;

    ~Connection() { Close(false); }

    // Without checkpoint, a damaged or foreign file stays exactly as found.
    void Close(bool checkpoint, std::string* why = nullptr) {
        for (sqlite3_stmt** s : {&write, &del, &erase}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
        if (!db) return;
        if (checkpoint) {
            int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr,
                                               nullptr);
            if (rc != SQLITE_OK && why) *why = Str("checkpoint: ", sqlite3_errmsg(db));
        } else {
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        }
        if (sqlite3_close(db) != SQLITE_OK) sqlite3_close_v2(db);
        db = nullptr;
    }

    // Opens the profile, sets it up and loads every row. SQLITE_OK, or the failing code with
    // *why (the connection stays open on damage, so what still reads can be salvaged).
    int Open(const SqlitePrefsOptions& o, Rows* rows, std::int64_t* id, std::string* why) {
        rows->clear();
        int rc = sqlite3_open_v2(o.path.c_str(), &db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
        if (rc != SQLITE_OK) {
            *why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
            return rc;
        }
        sqlite3_extended_result_codes(db, 1);
        // Before the first statement: another process may be opening the same new file.
        sqlite3_busy_timeout(db, kBusyMs);
        std::string mode;
        rc = Retrying([&] { return QueryText(db, "PRAGMA journal_mode=WAL", &mode, why); });
        if (rc != SQLITE_OK) return rc;
        if (mode != "wal") {
            *why = Str("cannot use WAL (journal mode ", mode, ")");
            return SQLITE_CANTOPEN;
        }
        if ((rc = Exec(db, "PRAGMA synchronous=NORMAL", why)) != SQLITE_OK) return rc;
        std::string ckpt = Str("PRAGMA wal_autocheckpoint=", std::max(1, o.checkpointPages));
        if ((rc = Exec(db, ckpt.c_str(), why)) != SQLITE_OK) return rc;
        if (o.cachePages > 0) {
            std::string cache = Str("PRAGMA cache_size=", o.cachePages);
            if ((rc = Exec(db, cache.c_str(), why)) != SQLITE_OK) return rc;
        }
        if (o.quickCheckOnOpen) {
            std::string verdict;
            rc = Retrying([&] { return QueryText(db, "PRAGMA quick_check", &verdict, why, 3); });
            if (rc != SQLITE_OK) return rc;
            if (verdict != "ok") {
                *why = "quick_check: " + verdict;
                return SQLITE_CORRUPT;
            }
        }
        // Schema and identity in one transaction, so two processes creating the file agree.
        if ((rc = Retrying([&] { return Exec(db, "BEGIN IMMEDIATE", why); })) != SQLITE_OK)
            return rc;
        std::string identity = Str("INSERT INTO profile_id SELECT ", NewProfileId(),
                                   " WHERE NOT EXISTS (SELECT 1 FROM profile_id)");
        if ((rc = Exec(db, prefsfile::kSchema, why)) != SQLITE_OK ||
            (rc = Exec(db, identity.c_str(), why)) != SQLITE_OK ||
            (rc = Exec(db, "COMMIT", why)) != SQLITE_OK) {
            std::string ignored;
            Exec(db, "ROLLBACK", &ignored);
            return rc;
        }
        *id = prefsfile::QueryId(db).value_or(0);
        sqlite3_stmt* s = nullptr;
        rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &s, nullptr);
        while (rc == SQLITE_OK && (rc = sqlite3_step(s)) == SQLITE_ROW) {
            rc = SQLITE_OK;
            std::string key(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                            size_t(sqlite3_column_bytes(s, 0)));
            Value v;
            if (sqlite3_column_type(s, 0) != SQLITE_TEXT || !prefsfile::ColumnValue(s, 1, &v)) {
                // Our writer never stores such a row: the file is damaged.
                *why = Str("the stored value of \"", key, "\" is malformed");
                rc = SQLITE_CORRUPT;
                break;
            }
            rows->emplace(std::move(key), std::move(v));
        }
        if (rc != SQLITE_DONE && rc != SQLITE_CORRUPT) {
            *why = Str("loading the rows: ", sqlite3_errmsg(db));
        }
        sqlite3_finalize(s);
        if (rc != SQLITE_DONE) return rc;
        if ((rc = Prepare("INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)",
                          &write, why)) ||
            (rc = Prepare("DELETE FROM prefs WHERE key = ?1", &del, why)) ||
            (rc = Prepare("DELETE FROM prefs", &erase, why))) {
            return rc;
        }
        return SQLITE_OK;
    }

    int Prepare(const char* sql, sqlite3_stmt** out, std::string* why) {
        int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr);
        if (rc != SQLITE_OK) *why = Str(sql, ": ", sqlite3_errmsg(db));
        return rc;
    }

    int Step(sqlite3_stmt* s) {
        int rc = sqlite3_step(s);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    // One transaction for the whole batch.
    int Commit(const std::vector<Op>& batch, std::string* why) {
        if (batch.empty()) return SQLITE_OK;
        int rc = Exec(db, "BEGIN IMMEDIATE", why);
        for (std::size_t i = 0; rc == SQLITE_OK && i < batch.size(); ++i) {
            const Op& op = batch[i];
            if (op.type == Op::kSet) {
                sqlite3_bind_text(write, 1, op.key.data(), int(op.key.size()), SQLITE_STATIC);
                sqlite3_bind_int(write, 2, int(op.value.index()));
                if (const auto* text = std::get_if<std::string>(&op.value)) {
                    sqlite3_bind_text(write, 3, text->data(), int(text->size()), SQLITE_STATIC);
                } else if (const auto* n = std::get_if<std::int32_t>(&op.value)) {
                    sqlite3_bind_int(write, 3, *n);
                } else if (float f = std::get<float>(op.value); std::isnan(f)) {
                    sqlite3_bind_null(write, 3);  // SQLite stores a NaN as NULL anyway
                } else {
                    sqlite3_bind_double(write, 3, double(f));
                }
                rc = Step(write);
            } else if (op.type == Op::kDelete) {
                sqlite3_bind_text(del, 1, op.key.data(), int(op.key.size()), SQLITE_STATIC);
                rc = Step(del);
            } else if (op.type == Op::kErase) {
                rc = Step(erase);
            }
            if (rc != SQLITE_OK) *why = Str("writing \"", op.key, "\": ", sqlite3_errmsg(db));
        }
        if (rc == SQLITE_OK) rc = Exec(db, "COMMIT", why);
        if (rc != SQLITE_OK && !sqlite3_get_autocommit(db)) {
            std::string ignored;
            Exec(db, "ROLLBACK", &ignored);
        }
        return rc;
    }
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] State

struct SqlitePrefsStore::Impl {
    SqlitePrefsOptions options;
    std::string lastGoodPath;

    // Main thread: the copy every read answers from.
    Rows rows;
    bool open = false;
    bool unavailableLogged = false;

    // Shared with the writer thread: pending under spin, the rest atomic.
    SpinLock spin;
    Batch pending;
    std::atomic<bool> stop{false};
    std::atomic<std::uint32_t> wake{0};
    std::atomic<std::uint64_t> issued{0};
    std::atomic<std::uint64_t> committed{0};
    std::atomic<std::uint64_t> settled{0};  // saved or given up
    std::atomic<std::uint64_t> batches{0};
    std::atomic<std::uint64_t> lastGoodCopies{0};
    std::atomic<bool> failing{false};
    std::atomic<bool> recovered{false};

    // Lines the writer thread leaves for the main thread to log (the log is main-thread only).
    std::mutex msgMu;
    std::vector<std::pair<bool, std::string>> messages;
    std::atomic<bool> hasMessages{false};
    std::string damagedPath;  // under msgMu

    // The writer thread's own: the connection (the main thread uses it only before the thread
    // starts and after it ends) and a mirror of what the file holds, to rebuild it from.
    Connection conn;
    Rows mirror;
    std::int64_t id = 0;
    std::thread writer;

    ~Impl() { Close(); }

    void Post(bool isError, std::string text) {
        std::lock_guard<std::mutex> lock(msgMu);
        messages.emplace_back(isError, std::move(text));
        hasMessages.store(true, std::memory_order_release);
    }

    void Drain() {
        if (!hasMessages.load(std::memory_order_acquire)) return;
        std::vector<std::pair<bool, std::string>> out;
        {
            std::lock_guard<std::mutex> lock(msgMu);
            out.swap(messages);
            hasMessages.store(false, std::memory_order_release);
        }
        for (auto& [isError, text] : out) isError ? log::Error(text) : log::Info(text);
    }

    void SetDamagedPath(const std::string& aside) {
        std::lock_guard<std::mutex> lock(msgMu);
        damagedPath = aside;
    }

    // [SECTION] Opening (main thread, before the writer starts)

    void Open() {
        if (options.path.empty()) {
            // SQLite would open a private temporary file for "", which would pass for a fresh
            // profile and lose everything at exit.
            log::Error("prefs: no profile path; reads give defaults and writes are lost");
            unavailableLogged = true;
            return;
        }
        std::string note, why;
        if (!prefsfile::FinishPendingRebuild(options.path, &note, &why)) {
            log::Error(Str("prefs: ", options.path, ": ", why));
        } else if (!note.empty()) {
            log::Error(Str("prefs: ", options.path, ": ", note));
        }
        // A copy cut short by a kill.
        std::error_code ec;
        for (const char* side : {"", "-journal"})
            std::filesystem::remove(lastGoodPath + ".tmp" + side, ec);
        // What the file holds without its WAL: a WAL of another database, replayed, would
        // replace this profile's pages with that database's.
        std::optional<prefsfile::Snapshot> fileView;
        if (std::filesystem::file_size(options.path + "-wal", ec) > 0 && !ec)
            fileView = prefsfile::ReadSnapshot(options.path);
        int rc = conn.Open(options, &rows, &id, &why);
        if (rc == SQLITE_OK && fileView && !IsOwnWal(*fileView)) {
            conn.Close(false);
            std::string aside;
            if (!prefsfile::MoveSidecarsAside(options.path, "foreign", &aside, &why)) {
                log::Error(Str("prefs: ", why));
                return;
            }
            log::Error(Str("prefs: the WAL beside ", options.path,
                           " is not this profile's (it drops rows the file holds); set aside as ",
                           aside, "-wal"));
            recovered = true;
            rc = conn.Open(options, &rows, &id, &why);
        }
        if (rc == SQLITE_OK) {
            CheckAgainstLastGood();
        } else if (IsDamage(rc)) {
            RecoverAtOpen(why);
        } else {
            // Not damage, only unreachable: leave the file exactly as it is.
            conn.Close(false);
            log::Error(Str("prefs: cannot open ", options.path, ": ", why));
        }
        if (!conn.db) return;
        open = true;
        mirror = rows;
        writer = std::thread([this] { WriterLoop(); });
    }

    // The game never deletes a key once the first launch has written "New", so a WAL whose
    // replay loses rows of the file, or changes its identity, belongs to another database.
    bool IsOwnWal(const prefsfile::Snapshot& fileView) const {
        if (fileView.id && *fileView.id != id) return false;
        if (!fileView.rows.count("New")) return true;
        for (const auto& entry : fileView.rows)
            if (!rows.count(entry.first)) return false;
        return true;
    }

    // A profile that reads as a fresh install, as another profile, or without rows its last-good
    // copy holds lost them somehow (a recovery of old cut short, a file replaced): the copy and
    // whatever this file adds come back.
    void CheckAgainstLastGood() {
        std::optional<prefsfile::Snapshot> copy = prefsfile::ReadSnapshot(lastGoodPath);
        if (!copy || !copy->rows.count("New")) return;
        bool looksNew = !rows.count("New");
        bool sameProfile = !copy->id || *copy->id == id;
        std::size_t missing = 0;
        for (const auto& entry : copy->rows) missing += !rows.count(entry.first);
        if (!looksNew && sameProfile && missing == 0) return;
        Rows merged = copy->rows;
        if (sameProfile)
            for (auto& [key, value] : rows) merged.insert_or_assign(key, value);
        log::Error(Str("prefs: ", options.path,
                       looksNew       ? " reads as a fresh install"
                       : !sameProfile ? " belongs to another profile"
                                      : Str(" lacks ", missing, " rows"),
                       " while the last-good copy holds progress: restoring from ", lastGoodPath,
                       sameProfile ? " plus the newer rows of the file" : ""));
        Rebuild(merged, copy->id.value_or(id));
    }

    // Damage found at open: what the connection still reads, then what the pages still hold,
    // over the last-good copy when it is of this profile.
    void RecoverAtOpen(const std::string& why) {
        log::Error(Str("prefs: ", options.path, " is damaged (", why,
                       "); rebuilding it from what still reads"));
        Rows salvaged = SqlSalvage(conn.db);
        std::optional<std::int64_t> found;
        if (conn.db) found = prefsfile::QueryId(conn.db);
        const bool hasId = found.has_value();
        const std::int64_t salvagedId = found.value_or(0);
        conn.Close(false);
        std::size_t fromTable = salvaged.size();
        for (auto& [key, value] : prefsfile::SalvagePages(options.path))
            salvaged.emplace(key, value);
        std::size_t fromPages = salvaged.size() - fromTable;
        std::optional<prefsfile::Snapshot> copy = prefsfile::ReadSnapshot(lastGoodPath);
        bool useCopy = copy && (!hasId || !copy->id || salvagedId == *copy->id);
        Rows merged = useCopy ? copy->rows : Rows{};
        std::size_t onlyInCopy = 0;
        for (auto& [key, value] : merged) onlyInCopy += !salvaged.count(key);
        for (auto& [key, value] : salvaged) merged.insert_or_assign(key, value);
        std::int64_t newId = hasId ? salvagedId : useCopy && copy->id ? *copy->id : NewProfileId();
        if (!Rebuild(merged, newId)) return;
        log::Error(Str("prefs: ", rows.size(), " rows kept (", fromTable, " read from the table, ",
                       fromPages, " from its pages, ", onlyInCopy, " from the last-good copy",
                       useCopy ? "" : (copy ? " of another profile, not used" : ": none"), ")"));
    }

    // Writes the rows into a fresh file and swaps it in atomically, then opens it.
    bool Rebuild(const Rows& content, std::int64_t newId) {
        conn.Close(false);
        std::string why, aside;
        if (!prefsfile::BuildFresh(options.path, content, newId, &why) ||
            !prefsfile::PromoteFresh(options.path, &aside, &why)) {
            log::Error(Str("prefs: cannot rebuild ", options.path, ": ", why));
            return false;
        }
        SetDamagedPath(aside);
        recovered = true;
        if (!aside.empty()) log::Error(Str("prefs: the old file is kept as ", aside));
        int rc = conn.Open(options, &rows, &id, &why);
        if (rc != SQLITE_OK) {
            conn.Close(false);
            log::Error(Str("prefs: cannot open the rebuilt ", options.path, ": ", why));
            return false;
        }
        return true;
    }

    // [SECTION] Writer thread

    void WriterLoop() {
#ifdef __linux__
        // Waking the writer must not preempt the game's thread on its core: a batch policy
        // waits for the next tick instead.
        sched_param param{};
        pthread_setschedparam(pthread_self(), SCHED_BATCH, &param);
#endif
        Batch batch;
        bool failureReported = false;
        for (;;) {
            std::uint32_t seen = wake.load(std::memory_order_acquire);
            bool stopping = stop.load(std::memory_order_acquire);
            {
                std::lock_guard<SpinLock> lock(spin);
                std::swap(batch, pending);
            }
            if (batch.Empty()) {
                if (stopping) break;
                wake.wait(seen, std::memory_order_acquire);
                continue;
            }
            bool saved = false;
            for (int attempt = 0; !saved; ++attempt) {
                std::string why;
                int rc = conn.db ? conn.Commit(batch.ops, &why) : SQLITE_CANTOPEN;
                if (rc == SQLITE_OK) {
                    for (const Op& op : batch.ops) Apply(op, mirror);
                    saved = true;
                } else if (IsDamage(rc) && RebuildFromMirror(batch.ops, why)) {
                    saved = true;
                } else {
                    failing = true;
                    if (!failureReported) {
                        failureReported = true;
                        Post(true,
                             Str("prefs: cannot save to ", options.path, ": ", why, " (retrying)"));
                    }
                    if (stop.load() && attempt >= 2) break;
                    for (int ms = 0; ms < 50 && !stop.load(); ++ms)
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            }
            if (saved) {
                batches.fetch_add(1, std::memory_order_relaxed);
                if (failing.exchange(false)) Post(false, Str("prefs: saving works again"));
                failureReported = false;
                // A profile erased on purpose must not come back from its copy.
                if (batch.erased) RemoveLastGood();
                // Never copy a damaged file; the mirror still holds every row.
                if (batch.lastGood && VerifyOrRebuild()) WriteLastGood();
                committed.fetch_add(batch.writes, std::memory_order_release);
            } else {
                Post(true,
                     Str("prefs: ", batch.writes, " writes could not be saved to ", options.path));
            }
            settled.fetch_add(batch.writes, std::memory_order_release);
            batch.Clear();
        }
        // Damage no write ran into would otherwise wait for the next start, which no longer
        // has these rows in memory.
        if (conn.db && !failing) VerifyOrRebuild();
    }

    bool VerifyOrRebuild() {
        std::string verdict, why;
        int rc = QueryText(conn.db, "PRAGMA quick_check", &verdict, &why, 3);
        if (rc == SQLITE_OK && verdict == "ok") return true;
        if (rc != SQLITE_OK && !IsDamage(rc)) {
            Post(true, Str("prefs: cannot check ", options.path, ": ", why));
            return false;
        }
        return RebuildFromMirror({}, rc == SQLITE_OK ? "quick_check: " + verdict : why);
    }

    // Damage under an open profile: the mirror holds every row the file should, so nothing is
    // lost; the file is rebuilt from it.
    bool RebuildFromMirror(const std::vector<Op>& ops, const std::string& failure) {
        Rows next = mirror;
        for (const Op& op : ops) Apply(op, next);
        conn.Close(false);
        std::string why, aside;
        if (!prefsfile::BuildFresh(options.path, next, id, &why) ||
            !prefsfile::PromoteFresh(options.path, &aside, &why)) {
            Post(true, Str("prefs: ", options.path, " is damaged (", failure,
                           ") and cannot be rebuilt: ", why));
            return false;
        }
        SetDamagedPath(aside);
        recovered = true;
        Rows reloaded;
        std::int64_t reloadedId = 0;
        if (conn.Open(options, &reloaded, &reloadedId, &why) != SQLITE_OK) {
            conn.Close(false);
            Post(true, Str("prefs: cannot open the rebuilt ", options.path, ": ", why));
            return false;
        }
        mirror = std::move(next);
        Post(true, Str("prefs: ", options.path, " was damaged (", failure, "); rebuilt from the ",
                       mirror.size(), " rows in memory, the damaged file kept as ", aside));
        return true;
    }

    void RemoveLastGood() {
        std::error_code ec;
        std::filesystem::remove(lastGoodPath, ec);
        if (ec) Post(true, Str("prefs: cannot remove ", lastGoodPath, ": ", ec.message()));
        prefsfile::SyncFolderOf(lastGoodPath);
    }

    // SQLite's online backup into a temporary file, synced, then renamed over the copy: a kill
    // at any point leaves the previous copy or the new one, never half of one.
    void WriteLastGood() {
        const std::string tmp = lastGoodPath + ".tmp";
        std::error_code ec;
        std::filesystem::remove(tmp, ec);
        sqlite3* dst = nullptr;
        int rc =
            sqlite3_open_v2(tmp.c_str(), &dst, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_backup* b = sqlite3_backup_init(dst, "main", conn.db, "main");
            if (b) {
                rc = sqlite3_backup_step(b, -1);
                if (rc == SQLITE_DONE) rc = SQLITE_OK;
                int finish = sqlite3_backup_finish(b);
                if (rc == SQLITE_OK) rc = finish;
            } else {
                rc = sqlite3_errcode(dst);
            }
        }
        std::string why = rc == SQLITE_OK ? "" : (dst ? sqlite3_errmsg(dst) : sqlite3_errstr(rc));
        if (sqlite3_close(dst) != SQLITE_OK && rc == SQLITE_OK) {
            rc = SQLITE_ERROR;
            why = "cannot close it";
        }
        if (rc == SQLITE_OK && !prefsfile::SyncFile(tmp)) {
            rc = SQLITE_IOERR;
            why = "cannot sync it";
        }
        if (rc == SQLITE_OK) {
            std::filesystem::rename(tmp, lastGoodPath, ec);
            if (ec) {
                rc = SQLITE_IOERR;
                why = ec.message();
            }
        }
        if (rc != SQLITE_OK) {
            std::filesystem::remove(tmp, ec);
            Post(true, Str("prefs: cannot write the last-good copy ", lastGoodPath, ": ", why));
            return;
        }
        prefsfile::SyncFolderOf(lastGoodPath);
        lastGoodCopies.fetch_add(1, std::memory_order_relaxed);
    }

    // [SECTION] Main thread

    bool Ready(std::string_view what, std::string_view key) {
        Drain();
        if (open) return true;
        if (!unavailableLogged) {
            unavailableLogged = true;
            log::Error(Str("prefs: cannot ", what, " \"", key, "\": no profile file is open (",
                           options.path, "); reads give defaults and writes are lost until restart",
                           " (further failures are not logged)"));
        }
        return false;
    }

    void Enqueue(Op op) {
        {
            std::lock_guard<SpinLock> lock(spin);
            pending.Add(std::move(op));
            issued.fetch_add(1, std::memory_order_relaxed);
        }
        wake.fetch_add(1, std::memory_order_release);
        wake.notify_one();
    }

    template <typename T>
    PrefRead<T> Read(std::string_view key) {
        if (!Ready("read", key)) return {PrefStatus::Error, T{}};
        auto it = rows.find(key);
        if (it == rows.end()) return {PrefStatus::Absent, T{}};
        if (const T* v = std::get_if<T>(&it->second)) return {PrefStatus::Ok, *v};
        return {PrefStatus::Absent, T{}};
    }

    bool Set(std::string_view key, Value value) {
        if (!Ready("write", key)) return false;
        auto it = rows.find(key);
        if (it == rows.end()) {
            rows.emplace(std::string(key), value);
        } else {
            it->second = value;
        }
        Enqueue(Op{Op::kSet, std::string(key), std::move(value)});
        return true;
    }

    bool Flush() {
        Drain();
        if (!open) return false;
        std::uint64_t target = issued.load(std::memory_order_relaxed);
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyMs);
        while (settled.load(std::memory_order_acquire) < target && !failing.load() &&
               std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
        Drain();
        return committed.load(std::memory_order_acquire) >= target && !failing.load();
    }

    void Close() {
        if (writer.joinable()) {
            stop.store(true, std::memory_order_release);
            wake.fetch_add(1, std::memory_order_release);
            wake.notify_one();
            writer.join();
        }
        Drain();
        if (conn.db) {
            std::string why;
            conn.Close(open && !failing, &why);
            if (!why.empty()) log::Error(Str("prefs: closing ", options.path, ": ", why));
        }
        open = false;
    }
};

// ---------------------------------------------------------------------------------------------
// [SECTION] Public face

SqlitePrefsStore::SqlitePrefsStore(SqlitePrefsOptions options) : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
    impl_->lastGoodPath = impl_->options.path + ".lastgood";
    impl_->Open();
}

SqlitePrefsStore::~SqlitePrefsStore() = default;

PrefRead<std::string> SqlitePrefsStore::ReadString(std::string_view key) {
    return impl_->Read<std::string>(key);
}
PrefRead<std::int32_t> SqlitePrefsStore::ReadInt(std::string_view key) {
    return impl_->Read<std::int32_t>(key);
}
PrefRead<float> SqlitePrefsStore::ReadFloat(std::string_view key) {
    return impl_->Read<float>(key);
}

bool SqlitePrefsStore::SetString(std::string_view key, std::string_view value) {
    return impl_->Set(key, Value(std::in_place_type<std::string>, value));
}
bool SqlitePrefsStore::SetInt(std::string_view key, std::int32_t value) {
    return impl_->Set(key, Value(value));
}
bool SqlitePrefsStore::SetFloat(std::string_view key, float value) {
    return impl_->Set(key, Value(value));
}

PrefStatus SqlitePrefsStore::HasKey(std::string_view key) {
    if (!impl_->Ready("look up", key)) return PrefStatus::Error;
    return impl_->rows.count(key) ? PrefStatus::Ok : PrefStatus::Absent;
}

bool SqlitePrefsStore::DeleteKey(std::string_view key) {
    if (!impl_->Ready("delete", key)) return false;
    auto it = impl_->rows.find(key);
    if (it != impl_->rows.end()) impl_->rows.erase(it);
    impl_->Enqueue(Op{Op::kDelete, std::string(key), {}});
    return true;
}

bool SqlitePrefsStore::EraseAll() {
    if (!impl_->Ready("erase", "*")) return false;
    impl_->rows.clear();
    impl_->Enqueue(Op{Op::kErase, {}, {}});
    return true;
}

bool SqlitePrefsStore::Healthy() const {
    return impl_->open && !impl_->failing.load();
}
bool SqlitePrefsStore::Recovered() const {
    return impl_->recovered.load();
}
bool SqlitePrefsStore::Flush() {
    return impl_->Flush();
}
void SqlitePrefsStore::SaveLastGood() {
    if (impl_->Ready("copy", "*")) impl_->Enqueue(Op{Op::kLastGood, {}, {}});
}
void SqlitePrefsStore::Close() {
    impl_->Close();
}
const std::string& SqlitePrefsStore::Path() const {
    return impl_->options.path;
}
std::string SqlitePrefsStore::LastGoodPath() const {
    return impl_->lastGoodPath;
}
std::string SqlitePrefsStore::DamagedPath() const {
    std::lock_guard<std::mutex> lock(impl_->msgMu);
    return impl_->damagedPath;
}
std::uint64_t SqlitePrefsStore::Issued() const {
    return impl_->issued.load(std::memory_order_relaxed);
}
std::uint64_t SqlitePrefsStore::Committed() const {
    return impl_->committed.load(std::memory_order_acquire);
}
std::uint64_t SqlitePrefsStore::Batches() const {
    return impl_->batches.load(std::memory_order_relaxed);
}
std::uint64_t SqlitePrefsStore::LastGoodCopies() const {
    return impl_->lastGoodCopies.load(std::memory_order_relaxed);
}

std::unique_ptr<SqlitePrefsStore> OpenProfileStore(const std::string& profileDirOverride) {
    SqlitePrefsOptions options;
    std::string dir = platform::PrefPath(profileDirOverride);
    // No folder: an empty path fails to open, which is logged and leaves the store unhealthy
    // (never an in-memory stand-in that would look like a fresh profile).
    if (!dir.empty()) options.path = dir + kProfileFileName;
    return std::make_unique<SqlitePrefsStore>(std::move(options));
}

}  // namespace eng
