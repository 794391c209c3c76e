// Language files (Language/<name>): the line table and lookups by key.
#include "FuzzCommon.h"
#include "menus/GameLanguage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    GameLanguage::GameTexts texts = GameLanguage::Parse(fuzz::Text(data, size));
    for (const auto& entry : texts.values) (void)texts.getText(entry.name);
    (void)texts.getText("BtnPlay");
    (void)texts.getFont("BtnPlay");
    return 0;
}
