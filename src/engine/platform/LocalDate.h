// The device's local calendar date, for day-based rewards. WRECKDOLL_TODAY=YYYY-MM-DD replaces
// the system clock so tests and debugging can choose the day.
#pragma once

#include <optional>
#include <string_view>

namespace eng::platform {

/// The environment variable that fixes today's date.
inline constexpr const char* kTodayEnv = "WRECKDOLL_TODAY";

struct LocalDate {
    int year = 1970;    ///< e.g. 2026
    int month = 1;      ///< 1 ... 12
    int day = 1;        ///< day of the month, 1 ... 31
    int dayOfYear = 1;  ///< 1 ... 366 (1 January is 1)

    bool operator==(const LocalDate&) const = default;
};

/// "YYYY-MM-DD" (exactly that shape, a real calendar day, years 1 ... 9999) to a date.
std::optional<LocalDate> ParseDate(std::string_view text);

/// The date of year, month and day; nullopt when no such day exists (31 April, 29 February 2027).
std::optional<LocalDate> MakeDate(int year, int month, int day);

/// Today in local time, or the date WRECKDOLL_TODAY names (an unparsable value is logged and the
/// clock is used).
LocalDate Today();

}  // namespace eng::platform
