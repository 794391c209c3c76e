// The preferences store's in-memory twin for unit tests: the same contract as the SQLite store,
// nothing on disk, plus switches that make it fail or look rebuilt so callers can test their
// error paths.
#pragma once

#include <map>
#include <string>
#include <variant>

#include "engine/data/PrefsStore.h"

namespace eng {

class MemoryPrefsStore final : public PrefsStore {
  public:
    PrefRead<std::string> ReadString(std::string_view key) override;
    PrefRead<std::int32_t> ReadInt(std::string_view key) override;
    PrefRead<float> ReadFloat(std::string_view key) override;

    bool SetString(std::string_view key, std::string_view value) override;
    bool SetInt(std::string_view key, std::int32_t value) override;
    bool SetFloat(std::string_view key, float value) override;

    PrefStatus HasKey(std::string_view key) override;
    bool DeleteKey(std::string_view key) override;
    bool EraseAll() override;

    bool Healthy() const override { return !failing_; }
    void SaveLastGood() override { ++lastGoodRequests_; }
    bool Recovered() const override { return recovered_; }

    /// While set, every access fails as a damaged disk would: reads give Error, writes false,
    /// each logged; Healthy() is false. Stored values are kept and come back when cleared.
    void SetFailing(bool failing) { failing_ = failing; }
    /// Makes Recovered() report a rebuilt store.
    void SetRecovered(bool recovered) { recovered_ = recovered; }

    /// Number of keys held (any type).
    std::size_t Size() const { return values_.size(); }
    /// How often a last-good copy was asked for.
    int LastGoodRequests() const { return lastGoodRequests_; }

  private:
    using Value = std::variant<std::string, std::int32_t, float>;

    template <typename T>
    PrefRead<T> Read(std::string_view key);
    bool Write(std::string_view key, Value value);
    bool Fail(std::string_view what, std::string_view key);

    std::map<std::string, Value, std::less<>> values_;
    bool failing_ = false;
    bool recovered_ = false;
    int lastGoodRequests_ = 0;
};

}  // namespace eng
