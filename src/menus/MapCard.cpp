/*
 * Decides from the profile's unlock list whether a card's lock shows and whether a click goes any
 * further, then turns the map's catalogue entry into a level template and hands it to the run.
 */
#include "menus/MapCard.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Resources.h"
#include "hazards/Map.h"
#include "menus/MainMenuCTL.h"
#include "profile/Func.h"
#include "run/GamePlayCTL.h"

bool MapCard::Unlocked() const {
    // Without a profile the card counts as locked, so OnEnable shows the lock instead of failing.
    if (!Func::_instance) return false;
    std::vector<int> unlocked = Func::_instance->MapUnLock();
    return std::find(unlocked.begin(), unlocked.end(), ID) != unlocked.end();
}

void MapCard::OnEnable() {
    if (_Lock) _Lock->SetActive(!Unlocked());
}

void MapCard::ClickMap() {
    MainMenuCTL* menu = MainMenuCTL::_instance;
    GamePlayCTL* run = GamePlayCTL::_instance;
    if (!menu || !run || !Func::_instance) return;
    menu->ClickButton();
    if (!Unlocked()) {
        eng::log::Info(eng::Str("level select: map ", ID, " is locked"));
        return;
    }
    const eng::Json* entry = Func::_instance->NodeMap(ID);
    // A missing entry and a missing LevelName both give an empty string, which keeps the bare path
    // "Level/" from being looked up below.
    std::string level = entry ? Func::EntryText(entry, "LevelName") : std::string();
    eng::Node* templ = level.empty() ? nullptr : eng::resources::LoadTemplate("Level/" + level);
    Map* map = templ ? templ->GetComponent<Map>() : nullptr;
    if (!map) {
        eng::log::Info(eng::Str("level select: map ", ID, " (", level, ") has no level yet"));
        return;
    }
    eng::Ref<Map> mapRef = map;
    menu->InterAds(true, [mapRef] {
        // The callback can run later than the click, so the map and both singletons are tested
        // again.
        if (!mapRef || !MainMenuCTL::_instance || !GamePlayCTL::_instance) return;
        MainMenuCTL::_instance->ShowGamePlay();
        GamePlayCTL::_instance->_CreMap(mapRef.get(), false);
    });
}
