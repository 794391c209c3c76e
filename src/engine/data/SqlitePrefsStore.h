// The preferences store on disk: one SQLite file (WAL, synchronous=NORMAL). Every row is loaded
// at open; reads answer from that copy and writes change it at once, then go to the file on a
// writer thread, in order, one transaction per batch, so the main thread never waits on the disk.
// A damaged file is rebuilt atomically from what still reads and from the last-good copy (a
// backup written after each run's payout), and the damaged one is kept aside with its -wal/-shm.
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
    /// WAL pages (4 KiB each) after which the writer thread checkpoints the WAL into the file.
    int checkpointPages = 256;
    /// Run PRAGMA quick_check when opening (a few ms for a profile). Off only for tests of damage
    /// that only loading the rows finds.
    bool quickCheckOnOpen = true;
    /// Pages the connection caches (SQLite's cache_size); 0 keeps SQLite's default. Tests make it
    /// tiny so that damage under an open store is read from the disk.
    int cachePages = 0;
};

/// Main thread only (the writer thread keeps to the connection and a mirror of the rows).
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

    bool Flush() override;
    void SaveLastGood() override;

    /// Saves what is pending, stops the writer, checkpoints the WAL into the file and closes it.
    /// Called by the destructor; accesses after it fail.
    void Close();

    const std::string& Path() const;
    /// The last-good copy beside the profile ("<path>.lastgood").
    std::string LastGoodPath() const;
    /// Where this session moved a damaged file (its -wal/-shm sit beside it); empty if none.
    std::string DamagedPath() const;
    /// Writes made so far, and how many of them are saved (a write is complete once counted in
    /// Committed). Never blocks.
    std::uint64_t Issued() const;
    std::uint64_t Committed() const;
    /// Transactions and last-good copies the writer thread has completed (benchmarks, tests).
    std::uint64_t Batches() const;
    std::uint64_t LastGoodCopies() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// The player's profile: kProfileFileName in platform::PrefPath(profileDirOverride).
std::unique_ptr<SqlitePrefsStore> OpenProfileStore(const std::string& profileDirOverride);

}  // namespace eng
