/*
 * Keeps preferences in a map from key to a variant of string, int or float. The typed getters and
 * setters funnel into Read and Write, and the keyed operations and EraseAll test failing_ before
 * touching the map, so a simulated failure leaves stored values as they were.
 */
#include "engine/data/MemoryPrefsStore.h"

#include "engine/core/Log.h"

namespace eng {

// Returns false so that writers can return the call directly; Read and HasKey ignore the result
// and report Error instead.
bool MemoryPrefsStore::Fail(std::string_view what, std::string_view key) {
    log::Error(Str("prefs: cannot ", what, " \"", key, "\": the store is failing"));
    return false;
}

template <typename T>
PrefRead<T> MemoryPrefsStore::Read(std::string_view key) {
    if (failing_) {
        Fail("read", key);
        return {PrefStatus::Error, T{}};
    }
    auto it = values_.find(key);
    if (it == values_.end()) return {PrefStatus::Absent, T{}};
    if (const T* v = std::get_if<T>(&it->second)) return {PrefStatus::Ok, *v};
    return {PrefStatus::Absent, T{}};  // another type: the caller's default applies
}

PrefRead<std::string> MemoryPrefsStore::ReadString(std::string_view key) {
    return Read<std::string>(key);
}
PrefRead<std::int32_t> MemoryPrefsStore::ReadInt(std::string_view key) {
    return Read<std::int32_t>(key);
}
PrefRead<float> MemoryPrefsStore::ReadFloat(std::string_view key) {
    return Read<float>(key);
}

// Replacing a value may also change its type: after SetInt then SetString on one key, ReadInt
// gives Absent while HasKey still gives Ok.
bool MemoryPrefsStore::Write(std::string_view key, Value value) {
    if (failing_) return Fail("write", key);
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
    return true;
}

bool MemoryPrefsStore::SetString(std::string_view key, std::string_view value) {
    return Write(key, Value(std::in_place_type<std::string>, value));
}
bool MemoryPrefsStore::SetInt(std::string_view key, std::int32_t value) {
    return Write(key, Value(value));
}
bool MemoryPrefsStore::SetFloat(std::string_view key, float value) {
    return Write(key, Value(value));
}

PrefStatus MemoryPrefsStore::HasKey(std::string_view key) {
    if (failing_) {
        Fail("look up", key);
        return PrefStatus::Error;
    }
    return values_.find(key) != values_.end() ? PrefStatus::Ok : PrefStatus::Absent;
}

bool MemoryPrefsStore::DeleteKey(std::string_view key) {
    if (failing_) return Fail("delete", key);
    // Deleting an absent key counts as success.
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
    return true;
}

bool MemoryPrefsStore::EraseAll() {
    if (failing_) return Fail("erase", "*");
    values_.clear();
    return true;
}

}  // namespace eng
