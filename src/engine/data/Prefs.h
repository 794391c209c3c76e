// The process-wide preferences store the game reads and writes: the app installs the player's
// SQLite profile at start-up, tests install an in-memory twin.
#pragma once

#include "engine/data/PrefsStore.h"

namespace eng::prefs {

/// The installed store. Without one, a process-local in-memory store stands in (logged once),
/// so that a tool or test that forgot to install one never writes the player's profile.
PrefsStore& Current();
/// Installs a store (not owned; it must outlive its use). nullptr goes back to the stand-in.
void SetCurrent(PrefsStore* store);

}  // namespace eng::prefs
