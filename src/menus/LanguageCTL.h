// LanguageCTL: the settings screen's language button. Each press moves the profile's language
// to the next of `systemLanguages` (English, Spanish, Russian, then English again) and refreshes
// every shown label and the mission texts.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Label;
}

class LanguageCTL : public eng::Component {
  public:
    // [SECTION] fields, in declaration order
    /// The cycle, by the names the profile stores.
    std::vector<std::string> systemLanguages = {"English", "Spanish", "Russian"};
    /// Shows the current language's name (as stored, not translated).
    eng::Ref<eng::Label> _TxtLanguageChange;

    void ChangeLanguage();

    void Start() override;
};
