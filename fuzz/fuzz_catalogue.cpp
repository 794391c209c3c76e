// Catalogue files (Data/Map, Data/VehicleShop, ...): the bounded JSON parser, the copy the
// catalogue keeps, and every lookup the game makes on its entries.
#include "FuzzCommon.h"
#include "engine/core/Resources.h"
#include "profile/Func.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    auto json = eng::resources::ParseJson(fuzz::Text(data, size), "Data/Fuzz");
    if (!json || !json->is_array()) return 0;
    eng::Json copy = *json;  // the catalogue keeps a copy of the parsed file
    for (const eng::Json& entry : copy) {
        (void)Func::EntryInt(&entry, "ID");
        (void)Func::EntryInt(&entry, "Coin");
        for (const char* key : {"LevelName", "NameVehicle", "Posi", "PosiInShop", "NameAnim"}) {
            std::string text = Func::EntryText(&entry, key);
            eng::Vec3 at;
            (void)Func::ParsePosi(text, at);
            (void)Func::SplitText(text);
        }
    }
    return 0;
}
