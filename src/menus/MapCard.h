// MapCard: one map of the level select screen as the shell shows it until the shop builds its
// map entries: an unlocked map with a template opens on a click (through an interstitial into
// the run view, then the map build); a locked one shows its lock and price and ignores clicks.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class MapCard : public eng::Component {
  public:
    /// Catalogue ID of the map (Data/Map).
    int ID = 1;
    /// Shown while the map is locked.
    eng::Ref<eng::Node> _Lock;

    /// The card's button.
    void ClickMap();
    /// Whether the profile has the map unlocked.
    bool Unlocked() const;

    void OnEnable() override;
};
