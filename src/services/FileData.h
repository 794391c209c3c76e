// FileData: the remote settings record, a JSON object whose members are these field names, all
// optional. Parsing keeps only members of the right type with sensible values: a record without
// a value, or with a zero interval, must never reach the pacing.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct FileData {
    std::optional<int> LevelAllowADS;  ///< not used by the game
    /// Seconds between interstitials (kept only when above zero).
    std::optional<int> timeIntersitialDefault;
    /// 1 allows the first interstitial after the app starts at once (kept only when 0 or 1).
    std::optional<int> firstTime;
    std::optional<int> enableCrossPromotion;
    /// Addresses of the promoted game's icon, banner and video list (http or https only).
    std::optional<std::string> iconUrl, bannerUrl, videoUrl;
    /// Display switches of the overlay (1 = on).
    std::optional<int> menuShowIcon, endgameShowIcon, settingShowBanner, endgameShowBanner,
        startShowVideo, endgameShowVideo;
    /// Store addresses of the promoted games; only the Android one is used.
    std::optional<std::string> androidApp, iosApp;

    /// Parses `text`; false with the parser's message when it is not a JSON object. Members of
    /// the wrong type or out of range are dropped, each with a log line.
    static bool Parse(const std::string& text, FileData& out, std::string& error);
};

/// Splits a list of addresses ("a b", "a,b", "a;b") and keeps the http/https ones.
std::vector<std::string> SplitAddresses(const std::string& text);
