/*
 * Layers the defaulting getters over the virtual typed reads, folding Absent and Error alike into
 * the caller's default.
 */
#include "engine/data/PrefsStore.h"

namespace eng {

std::string PrefsStore::GetString(std::string_view key, std::string_view def) {
    PrefRead<std::string> r = ReadString(key);
    // The result is a local, so its string is moved out; only the fallback copies def.
    return r.Ok() ? std::move(r.value) : std::string(def);
}

std::int32_t PrefsStore::GetInt(std::string_view key, std::int32_t def) {
    PrefRead<std::int32_t> r = ReadInt(key);
    return r.Ok() ? r.value : def;
}

float PrefsStore::GetFloat(std::string_view key, float def) {
    PrefRead<float> r = ReadFloat(key);
    return r.Ok() ? r.value : def;
}

const char* PrefStatusName(PrefStatus status) {
    switch (status) {
        case PrefStatus::Ok:
            return "Ok";
        case PrefStatus::Absent:
            return "Absent";
        case PrefStatus::Error:
            return "Error";
    }
    // Reached only by a value outside the enum; having no default label lets compilers flag an
    // unhandled status.
    return "?";
}

}  // namespace eng
