/*
 * Hands out the installed store or a fallback; the fallback is a function static, so its contents
 * survive while another store is installed and later removed.
 */
#include "engine/data/Prefs.h"

#include "engine/core/Log.h"
#include "engine/data/MemoryPrefsStore.h"

namespace eng::prefs {
namespace {
PrefsStore* g_store = nullptr;
}

PrefsStore& Current() {
    if (g_store) return *g_store;
    static MemoryPrefsStore standIn;
    static bool warned = false;
    if (!warned) {
        warned = true;
        log::Info("no profile store installed: using a temporary in-memory one");
    }
    return standIn;
}

void SetCurrent(PrefsStore* store) {
    g_store = store;
}

}  // namespace eng::prefs
