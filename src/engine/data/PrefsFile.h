// The profile file's rows outside a live connection: the value type both the store and its
// writer thread keep, reading a copy without touching it, salvaging rows from a damaged file page
// by page, and the file moves that make a rebuild atomic. No logging here: callers on the writer
// thread cannot log, so failures come back as text.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace eng::prefsfile {

/// One stored value with its type.
using Value = std::variant<std::string, std::int32_t, float>;
using Rows = std::map<std::string, Value, std::less<>>;

/// The type tag stored beside each value (the value column has no affinity; the tag keeps float
/// 1 and int 1 apart and lets a NaN, stored as NULL, read back as a float).
enum Kind : int { kKindString = 0, kKindInt = 1, kKindFloat = 2 };

/// The profile table and the identity row that tells this profile from any other file.
extern const char* const kSchema;

/// The value in columns kindCol (the tag) and kindCol + 1 of a row; false when they do not form
/// a value our writer could have stored.
bool ColumnValue(sqlite3_stmt* s, int kindCol, Value* out);
/// The profile's identity, if the file has one.
std::optional<std::int64_t> QueryId(sqlite3* db);

/// The rows and identity of a database file read without its WAL, shared memory or locks (the
/// last-good copy, or a profile file whose WAL is in doubt).
struct Snapshot {
    Rows rows;
    std::optional<std::int64_t> id;
    bool complete = false;  ///< the table read to its end (false: rows came from salvage)
};
std::optional<Snapshot> ReadSnapshot(const std::string& path);

/// Rows found by reading the file's pages directly, ignoring the b-tree above them: every cell
/// of the profile table on a page that still parses. Freelist pages are skipped when the header
/// reads, so rows freed long ago do not come back.
Rows SalvagePages(const std::string& path);

/// Writes `rows` and `id` into a new file under a temporary name, syncs it, and only then gives
/// it the name "<path>.fresh"; PromoteFresh finishes the rebuild. False with *why on failure
/// (the profile file is untouched then).
bool BuildFresh(const std::string& path, const Rows& rows, std::int64_t id, std::string* why);
/// Moves the profile file and its sidecars aside under *aside, renames "<path>.fresh" into place
/// and syncs the folder. Also what a start does when it finds a rebuild half done.
bool PromoteFresh(const std::string& path, std::string* aside, std::string* why);
/// Finishes or drops a rebuild a kill interrupted: a synced "<path>.fresh" is promoted, a
/// half-written temporary is removed. *note says what was done ("" when nothing was pending).
bool FinishPendingRebuild(const std::string& path, std::string* note, std::string* why);

/// Moves the profile's -wal and -shm aside under a name of their own (a WAL that belongs to
/// another database). *aside receives the base name.
bool MoveSidecarsAside(const std::string& path, const char* tag, std::string* aside,
                       std::string* why);

/// An unused "<path>.<tag>-<timestamp>" name (no file, nor sidecar, by that name).
std::string AsideName(const std::string& path, const char* tag);

bool SyncFile(const std::string& path);
bool SyncFolderOf(const std::string& path);

}  // namespace eng::prefsfile
