// Remote settings: a downloaded JSON record read the way the settings reader reads it (parse
// with the parser's message on failure, then typed, range-checked members).
#include <nlohmann/json.hpp>

#include "FuzzCommon.h"

namespace {

void ReadInt(const nlohmann::json& j, const char* field) {
    auto it = j.find(field);
    if (it == j.end() || !it->is_number_integer()) return;
    long long v = it->is_number_unsigned() ? (long long)std::min<unsigned long long>(
                                                 it->get<unsigned long long>(), 1ull << 40)
                                           : it->get<long long>();
    (void)v;
}

void ReadText(const nlohmann::json& j, const char* field) {
    auto it = j.find(field);
    if (it != j.end() && it->is_string()) (void)it->get<std::string>().size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(data, data + size);
    } catch (const std::exception&) {
        return 0;
    }
    if (!j.is_object()) return 0;
    for (const char* f :
         {"LevelAllowADS", "timeIntersitialDefault", "firstTime", "enableCrossPromotion",
          "menuShowIcon", "endgameShowIcon", "settingShowBanner", "endgameShowBanner",
          "startShowVideo", "endgameShowVideo"})
        ReadInt(j, f);
    for (const char* f : {"iconUrl", "bannerUrl", "videoUrl", "androidApp", "iosApp"})
        ReadText(j, f);
    return 0;
}
