/*
 * Turns the text of the remote settings into a FileData, member by member. Parse fails only for
 * text that is not a JSON object; a bad member is left empty while the others are kept. Values
 * gather in a local record that is moved to the caller at the end, so a failed parse leaves the
 * caller's record untouched.
 */
#include "services/FileData.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/HttpFetch.h"

namespace {

using Json = nlohmann::json;

void Drop(const char* field, const std::string& why) {
    eng::log::Info(eng::Str("remote settings: ", field, " ignored: ", why));
}

void ReadInt(const Json& j, const char* field, std::optional<int>& out, int lo, int hi) {
    auto it = j.find(field);
    if (it == j.end()) return;
    // True for signed and unsigned integers alike, but not for 1.0, which the parser stores as a
    // floating-point number.
    if (!it->is_number_integer()) return Drop(field, "not a whole number");
    // An unsigned value beyond the signed range could turn negative in the cast and pass a lower
    // bound. It is first cut to 2^40, which is above every upper bound used here, so it is still
    // dropped.
    long long v = it->is_number_unsigned() ? (long long)std::min<unsigned long long>(
                                                 it->get<unsigned long long>(), 1ull << 40)
                                           : it->get<long long>();
    if (v < lo || v > hi) return Drop(field, eng::Str(v, " is outside ", lo, "..", hi));
    out = int(v);
}

void ReadUrl(const Json& j, const char* field, std::optional<std::string>& out, bool list) {
    auto it = j.find(field);
    if (it == j.end()) return;
    if (!it->is_string()) return Drop(field, "not a text");
    std::string v = it->get<std::string>();
    if (v.empty()) return;  // an empty address means "none": nothing to keep
    // One usable address is enough for a list to pass. The text is stored whole, and the unusable
    // ones fall out when SplitAddresses runs on it again.
    if (list ? SplitAddresses(v).empty() : !eng::platform::IsFetchableUrl(v))
        return Drop(field, "not an http or https address");
    out = v;
}

}  // namespace

std::vector<std::string> SplitAddresses(const std::string& text) {
    std::vector<std::string> out;
    std::string cur;
    auto flush = [&] {
        // Neighbouring separators, as in "a, b", leave an empty piece between them, which is
        // skipped here.
        if (!cur.empty() && eng::platform::IsFetchableUrl(cur)) out.push_back(cur);
        cur.clear();
    };
    for (char c : text) {
        if (c == ' ' || c == ',' || c == ';' || c == '\n' || c == '\t')
            flush();
        else
            cur += c;
    }
    // The last address has no separator after it, so it is still waiting in cur.
    flush();
    return out;
}

bool FileData::Parse(const std::string& text, FileData& out, std::string& error) {
    Json j;
    try {
        j = Json::parse(text);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    if (!j.is_object()) {
        error = "the record is not a JSON object";
        return false;
    }
    FileData d;
    // 2^30 fits an int with either sign, so the bounds and the final cast in ReadInt cannot
    // overflow.
    const int kMaxInt = 1 << 30;
    ReadInt(j, "LevelAllowADS", d.LevelAllowADS, -kMaxInt, kMaxInt);
    ReadInt(j, "timeIntersitialDefault", d.timeIntersitialDefault, 1, kMaxInt);
    ReadInt(j, "firstTime", d.firstTime, 0, 1);
    ReadInt(j, "enableCrossPromotion", d.enableCrossPromotion, 0, 1);
    ReadUrl(j, "iconUrl", d.iconUrl, false);
    ReadUrl(j, "bannerUrl", d.bannerUrl, false);
    ReadUrl(j, "videoUrl", d.videoUrl, true);
    ReadInt(j, "menuShowIcon", d.menuShowIcon, 0, 1);
    ReadInt(j, "endgameShowIcon", d.endgameShowIcon, 0, 1);
    ReadInt(j, "settingShowBanner", d.settingShowBanner, 0, 1);
    ReadInt(j, "endgameShowBanner", d.endgameShowBanner, 0, 1);
    ReadInt(j, "startShowVideo", d.startShowVideo, 0, 1);
    ReadInt(j, "endgameShowVideo", d.endgameShowVideo, 0, 1);
    ReadUrl(j, "androidApp", d.androidApp, true);
    ReadUrl(j, "iosApp", d.iosApp, true);
    out = std::move(d);
    return true;
}
