// The preferences store: typed values (string, 32-bit int, 32-bit float) by key that survive
// restarts. Reads keep "absent" and "read error" apart, so that a damaged or unreadable store is
// never mistaken for a fresh install. Main thread only (a store may write on a thread of its own).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace eng {

/// Outcome of a read or a key test.
enum class PrefStatus {
    Ok,      ///< the key holds a value of the type asked for
    Absent,  ///< no such key, or it holds a value of another type
    Error,   ///< the store could not answer (already logged): never take it for Absent
};

/// A read result: value is meaningful only when status is Ok (otherwise value-initialised).
template <typename T>
struct PrefRead {
    PrefStatus status = PrefStatus::Absent;
    T value{};

    bool Ok() const { return status == PrefStatus::Ok; }
};

/// The store's contract, shared by the SQLite store and its in-memory twin.
///
/// A key holds one value of one type; writing another type replaces value and type. Reading with
/// a type other than the stored one gives Absent (the caller's default applies) and logs nothing.
/// Every Error is logged by the store when it happens, with the key and the cause.
class PrefsStore {
  public:
    virtual ~PrefsStore() = default;

    [[nodiscard]] virtual PrefRead<std::string> ReadString(std::string_view key) = 0;
    [[nodiscard]] virtual PrefRead<std::int32_t> ReadInt(std::string_view key) = 0;
    [[nodiscard]] virtual PrefRead<float> ReadFloat(std::string_view key) = 0;

    /// A write is seen by every read at once. It is complete (durable) once Flush returns true
    /// after it; a store may save it in the background before that. False when the store refused
    /// it (logged).
    virtual bool SetString(std::string_view key, std::string_view value) = 0;
    virtual bool SetInt(std::string_view key, std::int32_t value) = 0;
    virtual bool SetFloat(std::string_view key, float value) = 0;

    /// Ok when the key holds a value of any type, Absent when it holds none, Error when unknown.
    [[nodiscard]] virtual PrefStatus HasKey(std::string_view key) = 0;
    /// Removes one key; removing an absent key succeeds.
    virtual bool DeleteKey(std::string_view key) = 0;
    /// Removes every key (and any last-good copy, so that the erase is not undone).
    virtual bool EraseAll() = 0;

    /// Waits until every write made so far is saved. False when one could not be (logged).
    virtual bool Flush() { return Healthy(); }
    /// Asks for a last-good copy of the profile once the writes made so far are saved; returns
    /// at once. A store without copies ignores it.
    virtual void SaveLastGood() {}

    /// False while the store cannot be trusted: it could not be opened, or its last access failed.
    /// Destructive steps (erasing a profile that looks new) must be refused then.
    virtual bool Healthy() const = 0;
    /// True once this session rebuilt the store from a damaged file: keys that did not survive now
    /// read Absent although the player had them, so "absent" does not mean "new install".
    virtual bool Recovered() const = 0;

    /// The value, or def when the key is absent, holds another type, or cannot be read (the
    /// error is logged by the read).
    std::string GetString(std::string_view key, std::string_view def);
    std::int32_t GetInt(std::string_view key, std::int32_t def);
    float GetFloat(std::string_view key, float def);
};

/// A short name for log lines: "Ok", "Absent", "Error".
const char* PrefStatusName(PrefStatus status);

}  // namespace eng
