/*
 * Maps the system's locale settings to a game language. SystemLocaleSources gathers the raw
 * values, LanguageFromSources selects the first one that isn't empty, and LanguageFromLocale
 * translates it. Only the first step touches the environment or SDL.
 */
#include "engine/platform/SystemLanguage.h"

#include <SDL.h>

#include <cstdlib>

namespace eng::platform {
namespace {

// Changes ASCII letters only, so the result doesn't depend on the process's C locale.
char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// Unset and empty variables both become "", which the selection skips.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

}  // namespace

std::string LanguageFromLocale(std::string_view locale) {
    // The language is everything before the territory, codeset or modifier.
    std::size_t end = locale.find_first_of("_-.@");
    std::string code;
    // "es_ES.UTF-8" is cut at '_' and leaves "es"; with no separator, end is npos and the whole
    // name is taken.
    for (char c : locale.substr(0, end)) code += Lower(c);
    if (code == "c" || code == "posix") return "English";
    if (code == "en") return "English";
    if (code == "es") return "Spanish";
    if (code == "ru") return "Russian";
    return "";
}

std::string LanguageFromSources(const LocaleSources& sources) {
    std::string_view list = sources.language;
    while (!list.empty()) {
        std::size_t colon = list.find(':');
        std::string_view first = list.substr(0, colon);
        // Only empty entries are passed over: ":de:en" stops at "de" and gives "", never reaching
        // "en". A list of colons alone falls through to LC_ALL.
        if (!first.empty()) return LanguageFromLocale(first);
        list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    }
    for (const std::string* v : {&sources.lcAll, &sources.lcMessages, &sources.lang}) {
        if (!v->empty()) return LanguageFromLocale(*v);
    }
    for (const std::string& v : sources.preferred) {
        if (!v.empty()) return LanguageFromLocale(v);
    }
    return "";
}

LocaleSources SystemLocaleSources() {
    LocaleSources s;
    s.language = Env("LANGUAGE");
    s.lcAll = Env("LC_ALL");
    s.lcMessages = Env("LC_MESSAGES");
    s.lang = Env("LANG");
    // Phones and desktops without locale variables answer here; it needs no SDL_Init.
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        // SDL ends the array with an entry whose language is null; the country may be null in any
        // entry.
        for (SDL_Locale* l = locales; l->language; ++l) {
            std::string name = l->language;
            if (l->country) name += std::string("_") + l->country;
            s.preferred.push_back(std::move(name));
        }
        // One SDL_free releases the whole array, so the names are copied out above.
        SDL_free(locales);
    }
    return s;
}

std::string SystemLanguage() {
    return LanguageFromSources(SystemLocaleSources());
}

}  // namespace eng::platform
