#include "engine/data/SqlitePrefsStore.h"

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/PrefPath.h"

namespace eng {
namespace {

// The type tag stored beside each value: the value column has no affinity, but a tag of our own
// keeps float 1 and int 1 apart and lets a NaN (which SQLite stores as NULL) read back as a float.
enum Kind : int { kKindString = 0, kKindInt = 1, kKindFloat = 2 };

template <typename T>
constexpr int KindOf() {
    if constexpr (std::is_same_v<T, std::string>) {
        return kKindString;
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        return kKindInt;
    } else {
        return kKindFloat;
    }
}

bool IsDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

const char* const kSchema =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;"
    // One row the checkpointer rewrites so that it, not a game write, starts the WAL over.
    "CREATE TABLE IF NOT EXISTS wal_restart(n INTEGER NOT NULL);"
    "INSERT INTO wal_restart SELECT 0 WHERE NOT EXISTS (SELECT 1 FROM wal_restart);";

// One row carried out of a damaged file.
struct SalvagedRow {
    int kind = kKindString;
    std::string text;
    sqlite3_int64 integer = 0;
    double real = 0;
    bool isNull = false;
};

// Reads the value columns of a row; false when they do not form a value we could have written.
bool ReadRowValue(sqlite3_stmt* s, int kindCol, SalvagedRow& row) {
    row.kind = sqlite3_column_int(s, kindCol);
    int type = sqlite3_column_type(s, kindCol + 1);
    switch (row.kind) {
        case kKindString:
            if (type != SQLITE_TEXT) return false;
            row.text.assign(reinterpret_cast<const char*>(sqlite3_column_text(s, kindCol + 1)),
                            size_t(sqlite3_column_bytes(s, kindCol + 1)));
            return true;
        case kKindInt:
            if (type != SQLITE_INTEGER) return false;
            row.integer = sqlite3_column_int64(s, kindCol + 1);
            return row.integer >= INT32_MIN && row.integer <= INT32_MAX;
        case kKindFloat:
            if (type == SQLITE_NULL) {
                row.isNull = true;
                return true;
            }
            if (type != SQLITE_FLOAT) return false;
            row.real = sqlite3_column_double(s, kindCol + 1);
            return true;
        default:
            return false;
    }
}

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

const char* const kSidecars[] = {"-wal", "-shm", "-journal"};

}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] State

struct SqlitePrefsStore::Impl {
    SqlitePrefsOptions options;
    sqlite3* db = nullptr;
    sqlite3_stmt* readStmt = nullptr;
    sqlite3_stmt* writeStmt = nullptr;
    sqlite3_stmt* deleteStmt = nullptr;
    sqlite3_stmt* eraseStmt = nullptr;
    bool lastOk = false;
    bool recovered = false;
    bool unavailableLogged = false;
    std::string damagedPath;

    // The checkpointer. The main thread only touches the atomics (wal hook) and, to pass on the
    // thread's errors, a mutex the thread holds just long enough to store a message.
    std::thread checkpointer;
    std::atomic<std::uint32_t> wake{0};
    std::atomic<bool> stop{false};
    std::atomic<bool> requested{false};
    std::atomic<int> walPagesNow{0};  // WAL size after the last commit
    int walPagesAtWake = 0;           // main thread only
    std::atomic<bool> attention{false};
    std::atomic<std::uint64_t> checkpointsDone{0};
    std::atomic<std::uint64_t> forcedRestarts{0};
    // The WAL size, in multiples of checkpointPages, past which the checkpointer forces a restart.
    static constexpr int kRestartFactor = 8;
    std::mutex reportMutex;
    std::string reportedError;
    bool reportedDamage = false;

    ~Impl() { Close(); }

    // [SECTION] Opening

    // Opens the file and prepares everything; on failure returns the SQLite code (damage or not)
    // with *why filled, and leaves the connection open so a damaged file can still be read from.
    int OpenFile(std::string* why) {
        int rc = sqlite3_open_v2(options.path.c_str(), &db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(db, 1);
            sqlite3_busy_handler(db, &Impl::WaitBriefly, nullptr);
            rc = SetUp(why);
        } else {
            *why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        }
        return rc;
    }

    int SetUp(std::string* why) {
        std::string mode;
        int rc = QueryText("PRAGMA journal_mode=WAL", &mode, why);
        if (rc != SQLITE_OK) return rc;
        if (mode != "wal") {
            log::Error(Str("prefs: ", options.path, " cannot use WAL (journal mode ", mode,
                           "); writes may stall"));
        }
        if ((rc = Exec("PRAGMA synchronous=NORMAL", why)) != SQLITE_OK) return rc;
        // Checkpoints are ours (background thread, close): SQLite's own would stall a write.
        if ((rc = Exec("PRAGMA wal_autocheckpoint=0", why)) != SQLITE_OK) return rc;
        if (options.quickCheckOnOpen) {
            std::string verdict;
            rc = QueryText("PRAGMA quick_check", &verdict, why, /*maxRows=*/3);
            if (rc != SQLITE_OK) return rc;
            if (verdict != "ok") {
                *why = "quick_check: " + verdict;
                return SQLITE_CORRUPT;
            }
        }
        if ((rc = Exec(kSchema, why)) != SQLITE_OK) return rc;
        if ((rc = Prepare("SELECT kind, value FROM prefs WHERE key = ?1", &readStmt, why)) ||
            (rc = Prepare("INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)",
                          &writeStmt, why)) ||
            (rc = Prepare("DELETE FROM prefs WHERE key = ?1", &deleteStmt, why)) ||
            (rc = Prepare("DELETE FROM prefs", &eraseStmt, why))) {
            return rc;
        }
        if (options.backgroundCheckpoints) StartCheckpointer();
        return SQLITE_OK;
    }

    // A game write finds the write lock taken only while the checkpointer starts the WAL over
    // (its restart commit, or a forced restart; see CheckpointLoop) or another process writes.
    // Poll finely rather than with SQLite's millisecond sleeps, and give up after about 100 ms:
    // a lost write is worse than a stall.
    static int WaitBriefly(void*, int tries) {
        if (tries < 20) {
            std::this_thread::yield();
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        return tries < 2000 ? 1 : 0;
    }

    int Exec(const char* sql, std::string* why) {
        char* err = nullptr;
        int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
        if (rc != SQLITE_OK) *why = Str(sql, ": ", err ? err : sqlite3_errstr(rc));
        sqlite3_free(err);
        return rc;
    }

    // Runs a statement and keeps the first column of its first rows, joined by "; ".
    int QueryText(const char* sql, std::string* out, std::string* why, int maxRows = 1) {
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

    int Prepare(const char* sql, sqlite3_stmt** out, std::string* why) {
        int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr);
        if (rc != SQLITE_OK) *why = Str(sql, ": ", sqlite3_errmsg(db));
        return rc;
    }

    void Open() {
        if (options.path.empty()) {
            // SQLite would open a private temporary file for "", which would pass for a fresh
            // profile and lose everything at exit.
            log::Error("prefs: no profile path; reads give defaults and writes are lost");
            unavailableLogged = true;
            return;
        }
        std::string why;
        int rc = OpenFile(&why);
        if (rc == SQLITE_OK) {
            lastOk = true;
        } else if (IsDamage(rc)) {
            Recover(why);
        } else {
            // Not damage, only unreachable: leave the file exactly as it is.
            CloseConnection(/*checkpoint=*/false);
            log::Error(Str("prefs: cannot open ", options.path, ": ", why));
        }
    }

    void FinalizeStatements() {
        for (sqlite3_stmt** s : {&readStmt, &writeStmt, &deleteStmt, &eraseStmt}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
    }

    void CloseConnection(bool checkpoint) {
        StopCheckpointer();
        FinalizeStatements();
        if (!db) return;
        if (checkpoint) {
            int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr,
                                               nullptr);
            if (rc != SQLITE_OK) {
                log::Error(Str("prefs: checkpoint on close of ", options.path,
                               " failed: ", sqlite3_errmsg(db)));
            }
        } else {
            // A damaged or unreachable file stays exactly as found: nothing is copied into it.
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        }
        int rc = sqlite3_close(db);
        if (rc != SQLITE_OK) {
            log::Error(Str("prefs: closing ", options.path, " failed: ", sqlite3_errstr(rc)));
            sqlite3_close_v2(db);
        }
        db = nullptr;
    }

    void Close() {
        CloseConnection(/*checkpoint=*/true);
        lastOk = false;
    }

    // [SECTION] Recovery

    // Copies out every row that still reads: a scan forward and, when it stops at a damaged page,
    // one backward from the other end, so only the rows on damaged pages are lost.
    std::map<std::string, SalvagedRow> Salvage() {
        std::map<std::string, SalvagedRow> rows;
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
                SalvagedRow row;
                if (ReadRowValue(s, 1, row)) rows.emplace(std::move(key), std::move(row));
            }
            sqlite3_finalize(s);
            if (rc == SQLITE_DONE) break;  // read to the end: nothing left for the second scan
        }
        return rows;
    }

    std::string AsideName() const {
        std::string base = options.path + ".damaged-" + Timestamp();
        std::string name = base;
        for (int n = 2;; ++n) {
            std::error_code ec;
            bool taken = std::filesystem::exists(name, ec);
            for (const char* side : kSidecars)
                taken = taken || std::filesystem::exists(name + side, ec);
            if (!taken) return name;
            name = Str(base, "-", n);
        }
    }

    // Moves the file and its sidecars aside together. Sidecars go first: a stale -wal left
    // beside a fresh file would be replayed into it.
    bool MoveAside(const std::string& aside) {
        namespace fs = std::filesystem;
        std::error_code ec;
        for (const char* side : kSidecars) {
            std::string from = options.path + side;
            if (!fs::exists(from, ec)) continue;
            fs::rename(from, aside + side, ec);
            if (ec) {
                log::Error(Str("prefs: cannot move ", from, " aside: ", ec.message()));
                return false;
            }
        }
        if (fs::exists(options.path, ec)) {
            fs::rename(options.path, aside, ec);
            if (ec) {
                log::Error(Str("prefs: cannot move ", options.path, " aside: ", ec.message()));
                return false;
            }
        }
        return true;
    }

    bool Restore(const std::map<std::string, SalvagedRow>& rows) {
        std::string why;
        if (Exec("BEGIN IMMEDIATE", &why) != SQLITE_OK) {
            log::Error(Str("prefs: cannot carry rows over: ", why));
            return false;
        }
        for (const auto& [key, row] : rows) {
            sqlite3_bind_text(writeStmt, 1, key.data(), int(key.size()), SQLITE_STATIC);
            sqlite3_bind_int(writeStmt, 2, row.kind);
            if (row.kind == kKindString) {
                sqlite3_bind_text(writeStmt, 3, row.text.data(), int(row.text.size()),
                                  SQLITE_STATIC);
            } else if (row.kind == kKindInt) {
                sqlite3_bind_int64(writeStmt, 3, row.integer);
            } else if (row.isNull) {
                sqlite3_bind_null(writeStmt, 3);
            } else {
                sqlite3_bind_double(writeStmt, 3, row.real);
            }
            int rc = sqlite3_step(writeStmt);
            sqlite3_reset(writeStmt);
            sqlite3_clear_bindings(writeStmt);
            if (rc != SQLITE_DONE) {
                log::Error(Str("prefs: cannot carry rows over: ", sqlite3_errmsg(db)));
                Exec("ROLLBACK", &why);
                return false;
            }
        }
        if (Exec("COMMIT", &why) != SQLITE_OK) {
            log::Error(Str("prefs: cannot carry rows over: ", why));
            return false;
        }
        return true;
    }

    // Damage found (at open, on an access or by the checkpointer): keep the damaged file for
    // inspection, carry what still reads into a fresh file and go on with that.
    bool Recover(const std::string& why) {
        log::Error(Str("prefs: ", options.path, " is damaged (", why,
                       "); moving it aside and keeping what still reads"));
        StopCheckpointer();
        std::map<std::string, SalvagedRow> rows = Salvage();
        CloseConnection(/*checkpoint=*/false);
        lastOk = false;
        std::string aside = AsideName();
        if (!MoveAside(aside)) return false;
        damagedPath = aside;
        recovered = true;
        std::string openWhy;
        int rc = OpenFile(&openWhy);
        if (rc != SQLITE_OK) {
            CloseConnection(/*checkpoint=*/false);
            log::Error(Str("prefs: cannot create a fresh ", options.path, ": ", openWhy));
            return false;
        }
        if (!Restore(rows)) {
            // The fresh file still works; only the carried rows are missing.
            rows.clear();
        }
        lastOk = true;
        log::Info(Str("prefs: damaged file kept as ", aside, "; ", rows.size(),
                      " rows carried into a fresh ", options.path));
        return true;
    }

    // [SECTION] Access

    // Called before every access: passes on what the checkpointer reported and refuses when
    // nothing is open. *recoveredNow tells that the file was just rebuilt, so a read must not
    // answer from it (a lost row would pass for absent).
    bool Ready(std::string_view what, std::string_view key, bool* recoveredNow) {
        *recoveredNow = false;
        if (attention.load(std::memory_order_acquire)) {
            std::string error;
            bool damage;
            {
                std::lock_guard<std::mutex> lock(reportMutex);
                error.swap(reportedError);
                damage = reportedDamage;
                reportedDamage = false;
                attention.store(false, std::memory_order_release);
            }
            if (damage) {
                Recover(error);
                *recoveredNow = true;
            } else if (!error.empty()) {
                log::Error(error);
            }
        }
        if (db) return true;
        lastOk = false;
        if (!unavailableLogged) {
            unavailableLogged = true;
            log::Error(Str("prefs: cannot ", what, " \"", key, "\": no profile file is open (",
                           options.path, "); reads give defaults and writes are lost until restart",
                           " (further failures are not logged)"));
        }
        return false;
    }

    // Logs a failed step; on damage recovers and tells whether the access may be retried.
    bool Failed(int rc, const char* message, std::string_view what, std::string_view key) {
        lastOk = false;
        std::string why = Str("cannot ", what, " \"", key, "\": ", message, " (", rc, ")");
        if (IsDamage(rc)) return Recover(why);
        log::Error(Str("prefs: ", why));
        return false;
    }

    template <typename T>
    PrefRead<T> Read(std::string_view key) {
        bool recoveredNow;
        if (!Ready("read", key, &recoveredNow) || recoveredNow) return {PrefStatus::Error, T{}};
        sqlite3_stmt* s = readStmt;
        sqlite3_bind_text(s, 1, key.data(), int(key.size()), SQLITE_STATIC);
        int rc = sqlite3_step(s);
        PrefRead<T> out{PrefStatus::Absent, T{}};
        bool malformed = false;
        if (rc == SQLITE_ROW && sqlite3_column_int(s, 0) == KindOf<T>()) {
            SalvagedRow row;
            if (!ReadRowValue(s, 0, row)) {
                malformed = true;
            } else if constexpr (std::is_same_v<T, std::string>) {
                out = {PrefStatus::Ok, std::move(row.text)};
            } else if constexpr (std::is_same_v<T, std::int32_t>) {
                out = {PrefStatus::Ok, std::int32_t(row.integer)};
            } else {
                out = {PrefStatus::Ok, row.isNull ? NAN : float(row.real)};
            }
        }
        // Copy the message before reset: the caller may not see it otherwise.
        std::string message = (rc == SQLITE_ROW || rc == SQLITE_DONE) ? "" : sqlite3_errmsg(db);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            // Not retried after a recovery: the row may be among those lost, and a lost row must
            // not answer Absent to this caller.
            Failed(rc, message.c_str(), "read", key);
            return {PrefStatus::Error, T{}};
        }
        if (malformed) {
            lastOk = false;
            log::Error(
                Str("prefs: the stored value of \"", key, "\" in ", options.path, " is malformed"));
            return {PrefStatus::Error, T{}};
        }
        lastOk = true;
        return out;
    }

    PrefStatus Has(std::string_view key) {
        bool recoveredNow;
        if (!Ready("look up", key, &recoveredNow) || recoveredNow) return PrefStatus::Error;
        sqlite3_bind_text(readStmt, 1, key.data(), int(key.size()), SQLITE_STATIC);
        int rc = sqlite3_step(readStmt);
        std::string message = (rc == SQLITE_ROW || rc == SQLITE_DONE) ? "" : sqlite3_errmsg(db);
        sqlite3_reset(readStmt);
        sqlite3_clear_bindings(readStmt);
        if (rc == SQLITE_ROW || rc == SQLITE_DONE) {
            lastOk = true;
            return rc == SQLITE_ROW ? PrefStatus::Ok : PrefStatus::Absent;
        }
        Failed(rc, message.c_str(), "look up", key);
        return PrefStatus::Error;
    }

    // Runs one modifying statement (its own transaction). After a recovery it is tried once
    // more on the fresh file, so the player's latest change is not lost with the damaged one.
    template <typename Bind>
    bool Modify(sqlite3_stmt* Impl::*stmt, std::string_view what, std::string_view key, Bind bind) {
        bool recoveredNow;  // a write goes on into the fresh file
        if (!Ready(what, key, &recoveredNow)) return false;
        for (int attempt = 0; attempt < 2; ++attempt) {
            sqlite3_stmt* s = this->*stmt;
            bind(s);
            int rc = sqlite3_step(s);
            std::string message = rc == SQLITE_DONE ? "" : sqlite3_errmsg(db);
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
            if (rc == SQLITE_DONE) {
                lastOk = true;
                return true;
            }
            if (!Failed(rc, message.c_str(), what, key) || !db) return false;
        }
        return false;
    }

    template <typename BindValue>
    bool Write(std::string_view key, int kind, BindValue bindValue) {
        return Modify(&Impl::writeStmt, "write", key, [&](sqlite3_stmt* s) {
            sqlite3_bind_text(s, 1, key.data(), int(key.size()), SQLITE_STATIC);
            sqlite3_bind_int(s, 2, kind);
            bindValue(s);
        });
    }

    // [SECTION] Checkpointer

    static int WalHook(void* self, sqlite3*, const char*, int pages) {
        static_cast<Impl*>(self)->OnWalGrown(pages);
        return SQLITE_OK;
    }

    // Main thread, after each commit: a couple of atomics, no lock, no wait. `pages` counts the
    // whole WAL, backfilled or not, so the next wake waits for another threshold of new pages
    // (or for the WAL to start over); otherwise the thread would chase every single commit.
    void OnWalGrown(int pages) {
        walPagesNow.store(pages, std::memory_order_relaxed);
        if (pages < walPagesAtWake) walPagesAtWake = 0;  // the WAL started over
        if (pages - walPagesAtWake < options.checkpointPages) return;
        if (requested.exchange(true, std::memory_order_acq_rel)) return;
        walPagesAtWake = pages;
        wake.fetch_add(1, std::memory_order_release);
        wake.notify_one();
    }

    void StartCheckpointer() {
        stop.store(false);
        requested.store(false);
        walPagesAtWake = 0;
        sqlite3_wal_hook(db, &Impl::WalHook, this);
        // Taken before any commit can wake it, so no request is missed.
        std::uint32_t seen = wake.load(std::memory_order_acquire);
        checkpointer = std::thread([this, seen] { CheckpointLoop(seen); });
    }

    void StopCheckpointer() {
        if (!checkpointer.joinable()) return;
        stop.store(true, std::memory_order_release);
        wake.fetch_add(1, std::memory_order_release);
        wake.notify_one();
        checkpointer.join();
        if (db) sqlite3_wal_hook(db, nullptr, nullptr);
    }

    void Report(std::string error, bool damage) {
        std::lock_guard<std::mutex> lock(reportMutex);
        reportedError = std::move(error);
        reportedDamage = reportedDamage || damage;
        attention.store(true, std::memory_order_release);
    }

    // Copies the WAL into the file, again while the main thread keeps adding pages, until a pass
    // finds no new ones (true then): the WAL can start over only once every page is copied, so
    // after a burst of writes it goes back to its start instead of growing.
    bool CheckpointUntilCaughtUp(sqlite3* cdb, int restartPages) {
        while (!stop.load(std::memory_order_acquire)) {
            int walPages = 0;
            int rc = sqlite3_wal_checkpoint_v2(cdb, nullptr, SQLITE_CHECKPOINT_PASSIVE, &walPages,
                                               nullptr);
            bool forced = false;
            if (rc == SQLITE_OK && walPages >= restartPages) {
                // Writes coming faster than a pass never leave the WAL fully copied, so it would
                // grow without end. Past the cap, a RESTART checkpoint holds the write lock for
                // the last pages and the syncs (the main thread polls meanwhile). Play never
                // writes that fast; a stress test does.
                sqlite3_busy_handler(cdb, &Impl::WaitBriefly, nullptr);
                rc = sqlite3_wal_checkpoint_v2(cdb, nullptr, SQLITE_CHECKPOINT_RESTART, nullptr,
                                               nullptr);
                sqlite3_busy_handler(cdb, nullptr, nullptr);
                forced = rc == SQLITE_OK;
                if (forced) forcedRestarts.fetch_add(1, std::memory_order_relaxed);
            }
            if (rc != SQLITE_OK) {
                if ((rc & 0xff) != SQLITE_BUSY) {
                    Report(Str("prefs: checkpoint of ", options.path,
                               " failed: ", sqlite3_errmsg(cdb), " (", rc, ")"),
                           IsDamage(rc));
                }
                return false;
            }
            checkpointsDone.fetch_add(1, std::memory_order_relaxed);
            if (forced) return false;  // the next write starts the WAL over
            // Caught up once no more pages than this pass saw (fewer: the WAL started over) and
            // none came for a moment: the restart's sync then rarely meets a game write.
            // Otherwise let the burst go on a little before the next pass, so that a long run of
            // writes does not get a sync-heavy pass after every few of its commits.
            int seenPages = walPagesNow.load(std::memory_order_relaxed);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            int nowPages = walPagesNow.load(std::memory_order_relaxed);
            if (seenPages <= walPages && nowPages == seenPages) return true;
        }
        return false;
    }

    // With every page copied, the next commit starts the WAL over and syncs its header first: a
    // game write would wait on the disk for that. A tiny commit of our own takes the sync here.
    // It only tries the write lock; if a game write holds it, that write restarts the WAL as
    // usual, and a game write that comes during our sync polls (WaitBriefly) until it is done.
    void RestartWal(sqlite3* cdb, sqlite3_stmt* restart) {
        int rc = sqlite3_exec(cdb, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return;  // busy: a game write is under way
        rc = sqlite3_step(restart);
        sqlite3_reset(restart);
        if (rc == SQLITE_DONE) rc = sqlite3_exec(cdb, "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK && rc != SQLITE_DONE) {
            sqlite3_exec(cdb, "ROLLBACK", nullptr, nullptr, nullptr);
            if ((rc & 0xff) != SQLITE_BUSY) {
                Report(Str("prefs: restarting the WAL of ", options.path,
                           " failed: ", sqlite3_errmsg(cdb), " (", rc, ")"),
                       IsDamage(rc));
            }
        }
    }

    // Background thread, its own connection, no logging (the log is main-thread). Woken after
    // every checkpointPages of new WAL pages: PASSIVE checkpoints (they never wait for the main
    // connection nor hold its write lock) until caught up, then the WAL restart commit. Only the
    // cap (kRestartFactor) ever makes a game write wait on this thread.
    void CheckpointLoop(std::uint32_t seen) {
        sqlite3* cdb = nullptr;
        int rc = sqlite3_open_v2(options.path.c_str(), &cdb,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(cdb, 1);
            sqlite3_db_config(cdb, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            rc = sqlite3_exec(cdb, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        }
        sqlite3_stmt* restart = nullptr;
        if (rc == SQLITE_OK) {
            rc = sqlite3_prepare_v2(cdb, "UPDATE wal_restart SET n = n + 1", -1, &restart, nullptr);
        }
        const int restartPages = options.checkpointPages * kRestartFactor;
        if (rc != SQLITE_OK) {
            Report(Str("prefs: the checkpointer cannot open ", options.path, ": ",
                       cdb ? sqlite3_errmsg(cdb) : sqlite3_errstr(rc)),
                   false);
            sqlite3_finalize(restart);
            sqlite3_close(cdb);
            return;
        }
        while (true) {
            std::uint32_t now;
            while ((now = wake.load(std::memory_order_acquire)) == seen &&
                   !stop.load(std::memory_order_acquire)) {
                wake.wait(seen, std::memory_order_acquire);
            }
            seen = now;
            if (stop.load(std::memory_order_acquire)) break;
            requested.store(false, std::memory_order_release);
            if (CheckpointUntilCaughtUp(cdb, restartPages)) RestartWal(cdb, restart);
        }
        sqlite3_finalize(restart);
        sqlite3_close(cdb);
    }
};

// ---------------------------------------------------------------------------------------------
// [SECTION] Public face

SqlitePrefsStore::SqlitePrefsStore(SqlitePrefsOptions options) : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
    if (impl_->options.checkpointPages < 1) impl_->options.checkpointPages = 1;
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
    return impl_->Write(key, kKindString, [&](sqlite3_stmt* s) {
        sqlite3_bind_text(s, 3, value.data(), int(value.size()), SQLITE_STATIC);
    });
}

bool SqlitePrefsStore::SetInt(std::string_view key, std::int32_t value) {
    return impl_->Write(key, kKindInt, [&](sqlite3_stmt* s) { sqlite3_bind_int(s, 3, value); });
}

bool SqlitePrefsStore::SetFloat(std::string_view key, float value) {
    return impl_->Write(key, kKindFloat, [&](sqlite3_stmt* s) {
        // SQLite turns a NaN into NULL anyway; say so explicitly.
        if (std::isnan(value)) {
            sqlite3_bind_null(s, 3);
        } else {
            sqlite3_bind_double(s, 3, double(value));
        }
    });
}

PrefStatus SqlitePrefsStore::HasKey(std::string_view key) {
    return impl_->Has(key);
}

bool SqlitePrefsStore::DeleteKey(std::string_view key) {
    return impl_->Modify(&Impl::deleteStmt, "delete", key, [&](sqlite3_stmt* s) {
        sqlite3_bind_text(s, 1, key.data(), int(key.size()), SQLITE_STATIC);
    });
}

bool SqlitePrefsStore::EraseAll() {
    return impl_->Modify(&Impl::eraseStmt, "erase", "*", [](sqlite3_stmt*) {});
}

bool SqlitePrefsStore::Healthy() const {
    return impl_->db && impl_->lastOk;
}
bool SqlitePrefsStore::Recovered() const {
    return impl_->recovered;
}
void SqlitePrefsStore::Close() {
    impl_->Close();
}
const std::string& SqlitePrefsStore::Path() const {
    return impl_->options.path;
}
const std::string& SqlitePrefsStore::DamagedPath() const {
    return impl_->damagedPath;
}
std::uint64_t SqlitePrefsStore::BackgroundCheckpoints() const {
    return impl_->checkpointsDone.load(std::memory_order_relaxed);
}
std::uint64_t SqlitePrefsStore::ForcedWalRestarts() const {
    return impl_->forcedRestarts.load(std::memory_order_relaxed);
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
