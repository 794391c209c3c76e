// UITextLanguageUpdate: shows the current language's text of one key in the label on its node,
// with an optional fixed text before or after it, and refreshes it when the language changes
// and whenever the label is shown again.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Label;
}

class UITextLanguageUpdate : public eng::Component {
  public:
    // [SECTION] fields, in declaration order
    /// The key of the text (set up with the scene).
    std::string textID;
    /// The label on the same node, found at start-up.
    eng::Ref<eng::Label> _Text;
    /// Text added to the key's text: before it when `Truoc`, else after it.
    std::string _Them;
    bool Truoc = false;

    /// Re-reads the text of `textID` in the current language.
    void ChangeLanguage();
    void SetStringThem(const std::string& stringthem, bool truoc);

    /// Every live label updater, in creation order.
    static const std::vector<UITextLanguageUpdate*>& All() { return all_; }

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

  private:
    static std::vector<UITextLanguageUpdate*> all_;
    bool started_ = false;
};
