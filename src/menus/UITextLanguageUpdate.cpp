/*
 * Writes a key's translated text into the label on the same node, first in Start and again on
 * later enables, and keeps a static list of the live updaters.
 */
#include "menus/UITextLanguageUpdate.h"

#include <algorithm>

#include "engine/ui/Label.h"
#include "menus/GameLanguage.h"

std::vector<UITextLanguageUpdate*> UITextLanguageUpdate::all_;

void UITextLanguageUpdate::Awake() {
    all_.push_back(this);
    _Text = GetComponent<eng::Label>();
}

void UITextLanguageUpdate::Start() {
    // OnEnable does nothing until this is set, which leaves the first text to Start.
    started_ = true;
    if (_Text) _Text->text = GameLanguage::getText(textID);
}

void UITextLanguageUpdate::OnEnable() {
    // A label hidden during a language change would otherwise keep the old language.
    if (started_) ChangeLanguage();
}

void UITextLanguageUpdate::OnDestroy() {
    // The list holds raw pointers, so an entry left behind would dangle.
    all_.erase(std::remove(all_.begin(), all_.end(), this), all_.end());
}

void UITextLanguageUpdate::ChangeLanguage() {
    if (!_Text) return;
    std::string text = GameLanguage::getText(textID);
    _Text->text = Truoc ? _Them + text : text + _Them;
}

void UITextLanguageUpdate::SetStringThem(const std::string& stringthem, bool truoc) {
    _Them = stringthem;
    Truoc = truoc;
    ChangeLanguage();
}
