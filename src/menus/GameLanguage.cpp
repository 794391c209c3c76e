#include "menus/GameLanguage.h"

#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/data/Prefs.h"
#include "profile/Func.h"

std::unique_ptr<GameLanguage::GameTexts> GameLanguage::_gameTexts;
bool GameLanguage::provisional_ = false;

namespace {
std::string Lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

std::string GameLanguage::GameTexts::getText(const std::string& name) const {
    if (name.empty()) return "";
    std::string key = Lower(name);
    for (const GameText& t : values)
        if (Lower(t.name) == key) return t.text;
    eng::log::Error(eng::Str("Error text at nameID=", name));
    return "";
}

std::string GameLanguage::GameTexts::getFont(const std::string& name) const {
    std::string key = Lower(name);
    for (const GameText& t : values)
        if (Lower(t.name) == key) return t.font;
    eng::log::Error(eng::Str("Error FONT at nameID=", name));
    return "";
}

std::string GameLanguage::LanguageBeforeProfile() {
    eng::PrefsStore& store = eng::prefs::Current();
    if (store.HasKey("New") == eng::PrefStatus::Ok) return store.GetString("Language", "English");
    // A first start: the profile's first-launch step will store the device's language if the
    // game speaks it (Func::FirstTimePlay), so the loading scene already shows it.
    std::string device = Func::SystemLanguageSource ? Func::SystemLanguageSource() : "";
    return device == "Spanish" || device == "Russian" ? device : "English";
}

const GameLanguage::GameTexts& GameLanguage::gameTexts() {
    // A table read before the profile's controller existed (the loading scene) is read again
    // once it does: its first-launch step decides the language for good.
    if (_gameTexts && provisional_ && Func::_instance) _gameTexts.reset();
    if (!_gameTexts) {
        provisional_ = !Func::_instance;
        std::string language = provisional_ ? LanguageBeforeProfile() : Func::_instance->Language();
        _gameTexts = std::make_unique<GameTexts>(loadLanguage(language));
    }
    return *_gameTexts;
}

std::string GameLanguage::getText(const std::string& nameID) {
    return gameTexts().getText(nameID);
}

void GameLanguage::Forget() {
    _gameTexts.reset();
}

std::string GameLanguage::loadLanguageFile(const std::string& language) {
    for (const std::string& path : {languageFolder + Lower(language), languageFolder + language}) {
        // Asked first so that the expected miss of the lower-case name is not logged.
        if (eng::resources::FindFile(path).empty()) continue;
        if (auto text = eng::resources::LoadText(path)) return *text;
    }
    return "";
}

GameLanguage::GameTexts GameLanguage::loadLanguage(const std::string& language) {
    std::string content = loadLanguageFile(language);
    if (content.empty()) {
        if (language != "English")
            eng::log::Info(eng::Str("language ", language, " has no texts; using English"));
        content = loadLanguageFile("English");
    }
    return Parse(content);
}

GameLanguage::GameTexts GameLanguage::Parse(const std::string& content) {
    GameTexts out;
    // A byte-order mark some editors write is not part of the first key.
    size_t start = content.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (start <= content.size()) {
        size_t end = content.find('\n', start);
        std::string line =
            content.substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? content.size() + 1 : end + 1;
        size_t bar = line.find('|');
        if (bar == std::string::npos) continue;
        std::string key = line.substr(0, bar);
        size_t next = line.find('|', bar + 1);
        std::string text =
            line.substr(bar + 1, next == std::string::npos ? std::string::npos : next - bar - 1);
        if (key.empty() || text.empty()) continue;
        std::string unescaped;  // "\\n" in the file is a line break
        unescaped.reserve(text.size());
        for (size_t i = 0; i < text.size(); ++i) {
            bool lineBreak = text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n';
            unescaped += lineBreak ? '\n' : text[i];
            i += lineBreak;
        }
        text = std::move(unescaped);
        // The first occurrence of a key wins: lookups walk in file order.
        out.values.push_back({"", std::move(key), std::move(text)});
    }
    return out;
}
