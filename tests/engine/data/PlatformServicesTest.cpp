// The platform services the profile needs: the system language, the local date and the pref
// folder. (They live here because the platform folder has no test program of its own.)
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "PrefsTestSupport.h"
#include "engine/platform/LocalDate.h"
#include "engine/platform/PrefPath.h"
#include "engine/platform/SystemLanguage.h"

namespace {

using eng::platform::LocaleSources;

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
  public:
    // A null value unsets the variable. The old value is copied into a string before the change,
    // since the pointer from getenv need not stay valid after setenv.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // An empty old_ means the variable did not exist before, so it is removed again instead of
    // being set to an empty text.
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

  private:
    // Only the pointer is kept, so the name must outlive this object. Literals and constants do.
    const char* name_;
    std::optional<std::string> old_;
};

// Region, encoding and modifier do not matter, nor does upper or lower case: "EN-us" and "en@quot"
// are both English. "est_EE" guards against matching on the first two letters, which would make it
// Spanish. "C" and "POSIX" count as English.
TEST(SystemLanguage, LocaleNames) {
    struct Case {
        const char* locale;
        const char* language;
    } cases[] = {
        {"es_ES.UTF-8", "Spanish"},
        {"es_MX", "Spanish"},
        {"es", "Spanish"},
        {"ru_RU", "Russian"},
        {"ru_UA.KOI8-U", "Russian"},
        {"en_GB.UTF-8", "English"},
        {"EN-us", "English"},
        {"en@quot", "English"},
        {"C", "English"},
        {"C.UTF-8", "English"},
        {"POSIX", "English"},
        {"de_DE.UTF-8", ""},
        {"pt_BR", ""},
        {"est_EE", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(eng::platform::LanguageFromLocale(c.locale), c.language) << c.locale;
    }
}

// The first source that names a locale decides, in the order LANGUAGE, LC_ALL, LC_MESSAGES,
// LANG, then the platform's preferred locales; a German system stays German even when a later
// source would name one of ours.
TEST(SystemLanguage, FirstSourceDecides) {
    struct Case {
        const char* what;
        // The braces fill the sources in the order given above the test. LANGUAGE can hold several
        // entries split by colons: "ru:es" is decided by ru, and "::es_ES" skips to the first
        // entry with text.
        LocaleSources sources;
        const char* language;
    } cases[] = {
        {"nothing set", {}, ""},
        {"LANG alone", {"", "", "", "es_ES.UTF-8", {}}, "Spanish"},
        {"LC_MESSAGES over LANG", {"", "", "ru_RU.UTF-8", "es_ES.UTF-8", {}}, "Russian"},
        {"LC_ALL over LC_MESSAGES", {"", "es_ES", "ru_RU", "", {}}, "Spanish"},
        {"LANGUAGE first entry", {"ru:es", "en_US", "", "", {}}, "Russian"},
        {"LANGUAGE empty entries", {"::es_ES", "", "", "", {}}, "Spanish"},
        {"German stays German", {"", "", "", "de_DE.UTF-8", {"es_ES"}}, ""},
        {"C messages over Russian LANG", {"", "", "C", "ru_RU.UTF-8", {}}, "English"},
        {"platform locales last", {"", "", "", "", {"", "ru_RU", "en_US"}}, "Russian"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(eng::platform::LanguageFromSources(c.sources), c.language) << c.what;
    }
}

TEST(SystemLanguage, ReadsTheEnvironment) {
    // These two must be unset, because either would win over LC_MESSAGES and make the result
    // depend on the machine running the test.
    ScopedEnv language("LANGUAGE", nullptr), all("LC_ALL", nullptr);
    // LANG names another language, so the test fails if it is asked before LC_MESSAGES.
    ScopedEnv messages("LC_MESSAGES", "es_ES.UTF-8"), lang("LANG", "de_DE.UTF-8");
    EXPECT_EQ(eng::platform::SystemLanguage(), "Spanish");
}

// The fourth number is the day of the year, counted from 1: 2024-02-29 is 31 + 29 = 60. The year
// 2000 is a leap year and 1900 is not, so 2000-03-01 is day 61 while 1900-02-29 is refused. The
// form is strict too: four, two and two digits with dashes between them.
TEST(LocalDate, ParsesRealDaysOnly) {
    using eng::platform::LocalDate;
    struct Case {
        const char* text;
        std::optional<LocalDate> date;
    } cases[] = {
        {"2026-12-23", LocalDate{2026, 12, 23, 357}},
        {"2024-02-29", LocalDate{2024, 2, 29, 60}},
        {"2024-12-31", LocalDate{2024, 12, 31, 366}},
        {"2025-01-01", LocalDate{2025, 1, 1, 1}},
        {"2000-03-01", LocalDate{2000, 3, 1, 61}},
        {"2025-02-29", std::nullopt},
        {"1900-02-29", std::nullopt},
        {"2025-04-31", std::nullopt},
        {"2025-13-01", std::nullopt},
        {"2025-00-10", std::nullopt},
        {"2025-1-01", std::nullopt},
        {"2025/01/01", std::nullopt},
        {"20250101", std::nullopt},
        {"2025-01-0x", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(eng::platform::ParseDate(c.text), c.date) << c.text;
}

TEST(LocalDate, EnvironmentFixesToday) {
    wdtest::LogCapture log;
    {
        ScopedEnv today(eng::platform::kTodayEnv, "2027-03-05");
        // Day 64 is 31 + 28 + 5, as 2027 is not a leap year.
        EXPECT_EQ(eng::platform::Today(), (eng::platform::LocalDate{2027, 3, 5, 64}));
        EXPECT_TRUE(log.errors.empty());
    }
    ScopedEnv today(eng::platform::kTodayEnv, "tomorrow");
    eng::platform::LocalDate d = eng::platform::Today();  // falls back to the clock
    // The clock's date cannot be known here, so the test only asks that it is consistent: building
    // it again from year, month and day must give the same value, day of the year included.
    EXPECT_EQ(eng::platform::MakeDate(d.year, d.month, d.day), d);
    EXPECT_EQ(log.errors.size(), 1u);
}

// --profile wins over WRECKDOLL_PROFILE_DIR, which wins over the platform folder; each is made.
TEST(PrefPath, OverrideThenEnvironmentThenPlatform) {
    wdtest::TempDir dir;
    // Moves the platform's data folder into the temporary one, so the last part of the test
    // creates nothing in the user's real profile.
    ScopedEnv xdg("XDG_DATA_HOME", dir.File("xdg").c_str());
    {
        ScopedEnv env(eng::platform::kProfileDirEnv, dir.File("env").c_str());
        // The result ends in a slash although the argument does not, and both missing levels of
        // the folder are made in one call.
        EXPECT_EQ(eng::platform::PrefPath(dir.File("cli/nested")), dir.File("cli/nested/"));
        EXPECT_EQ(eng::platform::PrefPath(), dir.File("env/"));
        EXPECT_TRUE(std::filesystem::is_directory(dir.File("cli/nested")));
        EXPECT_TRUE(std::filesystem::is_directory(dir.File("env")));
    }
    // With the profile variable unset and no argument, only the platform folder is left to choose.
    ScopedEnv env(eng::platform::kProfileDirEnv, nullptr);
    EXPECT_EQ(eng::platform::PrefPath(), dir.File("xdg/Wreckdoll/wreckdoll/"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("xdg/Wreckdoll/wreckdoll")));
}

TEST(PrefPath, FolderThatCannotBeMadeIsEmptyAndLogged) {
    wdtest::TempDir dir;
    wdtest::LogCapture log;
    // A plain file stands where a parent folder is needed, so making "file/sub" fails whatever
    // rights the user running the test has.
    wdtest::WriteBytes(dir.File("file"), "x");
    EXPECT_EQ(eng::platform::PrefPath(dir.File("file/sub")), "");
    EXPECT_EQ(log.errors.size(), 1u);
}

}  // namespace
