// The device's language as one of the names the game ships texts for ("English", "Spanish",
// "Russian"), read from the locale environment and then from SDL's preferred locales. The
// parsing is pure so it can be tested with given values.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace eng::platform {

/// Where the language comes from, in the order consulted; an empty field is skipped.
struct LocaleSources {
    std::string language;    ///< LANGUAGE: a ':'-separated preference list; its first entry counts
    std::string lcAll;       ///< LC_ALL
    std::string lcMessages;  ///< LC_MESSAGES
    std::string lang;        ///< LANG
    std::vector<std::string> preferred;  ///< SDL_GetPreferredLocales, "es_ES" or "es", best first
};

/// One locale name, "language[_TERRITORY][.codeset][@modifier]" (or "es-ES"), to a language name:
/// "en*" -> "English", "es*" -> "Spanish", "ru*" -> "Russian". "C" and "POSIX" (with any codeset)
/// are the untranslated locale and give "English". Anything else gives "" (not a language we have).
std::string LanguageFromLocale(std::string_view locale);

/// The first source that names a locale decides, even when its language is not one of ours (a
/// German system stays German: ""). "" when no source names one.
std::string LanguageFromSources(const LocaleSources& sources);

/// The sources read from this process's environment and SDL.
LocaleSources SystemLocaleSources();

/// LanguageFromSources(SystemLocaleSources()).
std::string SystemLanguage();

}  // namespace eng::platform
