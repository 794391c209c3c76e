// The preferences store on disk: one SQLite file (WAL, synchronous=NORMAL, one transaction per
// write, cached prepared statements). A damaged file is moved aside with its -wal/-shm and the
// rows that still read are carried into a fresh one. WAL checkpoints, and the sync that starts
// the WAL over, run on a thread of their own so that no write waits on the disk.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/data/PrefsStore.h"

namespace eng {

/// The profile's file name inside the pref folder.
inline constexpr const char* kProfileFileName = "profile.db";

struct SqlitePrefsOptions {
    /// The database file, e.g. platform::PrefPath(dir) + kProfileFileName. Its folder must exist.
    std::string path;
    /// Run PASSIVE checkpoints on a background thread with its own connection. Off: the WAL is
    /// checkpointed only by Close().
    bool backgroundCheckpoints = true;
    /// New WAL pages (4 KiB each; a write adds one or two) that wake the checkpointer. Writes
    /// faster than it can copy (a stress test, never play) are held briefly once the WAL reaches
    /// 8 x this, so that it cannot grow without end.
    int checkpointPages = 128;
    /// Run PRAGMA quick_check when opening (a few ms for a profile). Off only for tests of damage
    /// that shows up after opening.
    bool quickCheckOnOpen = true;
};

/// Main thread only (the checkpointer keeps to its own connection).
class SqlitePrefsStore final : public PrefsStore {
  public:
    /// Opens (creating if needed) and checks the file; failures are logged and leave the store
    /// unhealthy, a damaged file is recovered before this returns.
    explicit SqlitePrefsStore(SqlitePrefsOptions options);
    ~SqlitePrefsStore() override;

    SqlitePrefsStore(const SqlitePrefsStore&) = delete;
    SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

    PrefRead<std::string> ReadString(std::string_view key) override;
    PrefRead<std::int32_t> ReadInt(std::string_view key) override;
    PrefRead<float> ReadFloat(std::string_view key) override;

    bool SetString(std::string_view key, std::string_view value) override;
    bool SetInt(std::string_view key, std::int32_t value) override;
    bool SetFloat(std::string_view key, float value) override;

    PrefStatus HasKey(std::string_view key) override;
    bool DeleteKey(std::string_view key) override;
    bool EraseAll() override;

    bool Healthy() const override;
    bool Recovered() const override;

    /// Stops the checkpointer (waiting for a checkpoint under way), checkpoints the WAL into the
    /// file and closes it. Called by the destructor; accesses after it fail.
    void Close();

    const std::string& Path() const;
    /// Where this session moved a damaged file (its -wal/-shm sit beside it); empty if none.
    const std::string& DamagedPath() const;
    /// Checkpoints the background thread has completed (for benchmarks and diagnostics).
    std::uint64_t BackgroundCheckpoints() const;
    /// Of those, the ones that had to hold the write lock because writes came faster than the
    /// WAL could be copied (the WAL reached 8 x checkpointPages). Zero in normal play.
    std::uint64_t ForcedWalRestarts() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// The player's profile: kProfileFileName in platform::PrefPath(profileDirOverride).
std::unique_ptr<SqlitePrefsStore> OpenProfileStore(const std::string& profileDirOverride);

}  // namespace eng
