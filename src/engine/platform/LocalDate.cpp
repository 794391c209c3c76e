/*
 * Produces calendar dates as LocalDate values from a text, from three numbers or from the clock.
 * Both ParseDate and the environment override in Today end in MakeDate, which refuses days that
 * don't exist and computes the day of the year. Only the clock path skips it, since localtime_r
 * already delivers a real date.
 */
#include "engine/platform/LocalDate.h"

#include <cstdlib>
#include <ctime>

#include "engine/core/Log.h"

namespace eng::platform {
namespace {

// Century years are leap only when divisible by 400: 2000 is, 1900 is not.
bool IsLeap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1 to 12 because it indexes the table directly; MakeDate checks that before
// calling.
int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : days[month - 1];
}

}  // namespace

std::optional<LocalDate> MakeDate(int year, int month, int day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) return std::nullopt;
    if (day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
    // dayOfYear starts as the day itself, then gains the length of each earlier month: 1 March
    // 2024 gives 1 + 31 + 29 = 61, and 60 in 2027.
    LocalDate d{year, month, day, day};
    for (int m = 1; m < month; ++m) d.dayOfYear += DaysInMonth(year, m);
    return d;
}

std::optional<LocalDate> ParseDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    // Digits only, so signs and spaces fail; four digits at most keep the value far from overflow.
    auto number = [&](std::size_t from, std::size_t count, int& out) {
        out = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            out = out * 10 + (text[i] - '0');
        }
        return true;
    };
    int year, month, day;
    if (!number(0, 4, year) || !number(5, 2, month) || !number(8, 2, day)) return std::nullopt;
    // "2026-02-30" has the right shape and is turned down here.
    return MakeDate(year, month, day);
}

LocalDate Today() {
    // A variable set to nothing counts as unset, without an error.
    if (const char* forced = std::getenv(kTodayEnv); forced && *forced) {
        if (std::optional<LocalDate> d = ParseDate(forced)) return *d;
        log::Error(Str(kTodayEnv, "=", forced, " is not a date (YYYY-MM-DD); using the clock"));
    }
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and both months and year days from 0, so 126, 0, 1, 0 becomes 1
    // January 2026, day 1.
    return LocalDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_yday + 1};
}

}  // namespace eng::platform
