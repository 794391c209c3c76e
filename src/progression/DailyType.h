// Kinds of daily gift, stored in the profile's gift calendar by name ("Coin", "Map", ...).
#pragma once

#include <iterator>
#include <string_view>

enum class DailyType : int { Coin = 0, Map = 1, Prop = 2, Vehicle = 3, StickMan = 4 };

inline constexpr const char* kDailyTypeNames[] = {"Coin", "Map", "Prop", "Vehicle", "StickMan"};

/// The kind spelled `name` exactly; Coin for any other text (a damaged calendar pays coins).
inline DailyType DailyTypeFromName(std::string_view name) {
    for (int i = 0; i < int(std::size(kDailyTypeNames)); ++i)
        if (name == kDailyTypeNames[i]) return DailyType(i);
    return DailyType::Coin;
}

inline const char* DailyTypeName(DailyType type) {
    int i = int(type);
    return i >= 0 && i < int(std::size(kDailyTypeNames)) ? kDailyTypeNames[i] : "";
}
