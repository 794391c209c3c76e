/*
 * Steps the profile's language through a fixed cycle, then has the shown labels and the missions
 * take their words from the new table.
 */
#include "menus/LanguageCTL.h"

#include <algorithm>

#include "engine/ui/Label.h"
#include "menus/GameLanguage.h"
#include "menus/MainMenuCTL.h"
#include "menus/UITextLanguageUpdate.h"
#include "profile/Func.h"
#include "progression/MissionSet.h"

void LanguageCTL::Start() {
    if (_TxtLanguageChange && Func::_instance)
        _TxtLanguageChange->text = Func::_instance->Language();
}

void LanguageCTL::ChangeLanguage() {
    if (MainMenuCTL::_instance) MainMenuCTL::_instance->ClickButton();
    if (!Func::_instance || systemLanguages.empty()) return;
    std::string current = Func::_instance->Language();
    auto found = std::find(systemLanguages.begin(), systemLanguages.end(), current);
    // A stored language the list lacks counts as index 0, so the press moves to the second entry.
    // From index 2 of three, (2 + 1) % 3 wraps to 0.
    size_t at = found == systemLanguages.end() ? 0 : size_t(found - systemLanguages.begin());
    const std::string& next = systemLanguages[(at + 1) % systemLanguages.size()];
    // gameTexts() keeps a loaded table, so without this the refresh below could still read the old
    // language.
    GameLanguage::Forget();
    Func::_instance->Language(next);
    if (_TxtLanguageChange) _TxtLanguageChange->text = next;
    // A copy: a refresh must not see the list change under it.
    std::vector<UITextLanguageUpdate*> labels = UITextLanguageUpdate::All();
    for (UITextLanguageUpdate* label : labels)
        if (label->node()->ActiveInHierarchy()) label->ChangeLanguage();
    if (MissionSet::_instance) MissionSet::_instance->SetTextLanguagleMission();
}
