// GameLanguage: the player-visible words, one text table per language loaded from
// "Language/<name>" (key|text lines) and looked up by key without regard to case. The table of
// the profile's language is loaded on first use and kept until the language changes.
#pragma once

#include <memory>
#include <string>
#include <vector>

class GameLanguage {
  public:
    struct GameText {
        std::string font;  ///< always empty: the files have no font column
        std::string name;  ///< the key
        std::string text;
    };
    struct GameTexts {
        std::vector<GameText> values;  ///< entries in file order
        /// The text of `name` (any case), or the empty text (logged unless `name` is empty).
        std::string getText(const std::string& name) const;
        /// The entry's font (always empty); a missing key is logged.
        std::string getFont(const std::string& name) const;
    };

    /// Resource folder of the language files.
    static inline const std::string languageFolder = "Language/";

    /// The table of the profile's language, loaded on first use. Before the profile's controller
    /// exists (the loading scene), the language the profile holds or its first start will store.
    static const GameTexts& gameTexts();
    /// The stored language when the profile has been started before, else the device's language
    /// if the game has it, else English.
    static std::string LanguageBeforeProfile();
    /// gameTexts().getText(nameID).
    static std::string getText(const std::string& nameID);
    /// The table of `language`, falling back to English when its file is missing or empty.
    static GameTexts loadLanguage(const std::string& language);
    /// The text of "Language/<language in lower case>", else "Language/<language>", else "".
    static std::string loadLanguageFile(const std::string& language);
    /// Parses key|text lines.
    static GameTexts Parse(const std::string& content);
    /// Drops the loaded table: the next lookup loads the profile's language again.
    static void Forget();

  private:
    static std::unique_ptr<GameTexts> _gameTexts;
    /// The table was loaded without the profile's controller.
    static bool provisional_;
};
