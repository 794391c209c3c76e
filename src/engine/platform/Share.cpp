/*
 * Hands files to desktop programs by starting them with an argument list. ShareFile picks
 * xdg-email or xdg-open by searching PATH, and SpawnDetached starts the choice, or gives it to the
 * hook when one is set. Success means the program started, not that anything was sent.
 */
#include "engine/platform/Share.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <thread>

#include "engine/core/Log.h"

extern char** environ;

namespace eng::platform {
namespace {

Spawner& Hook() {
    static Spawner spawner;
    return spawner;
}

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string dirs = path;
    size_t start = 0;
    // "/usr/bin:/bin" is cut at 0 to 8 and 9 to 13; start then becomes 14 and the loop ends.
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string file = dirs.substr(start, end - start) + "/" + program;
        // Empty entries are skipped; otherwise they would test the program in the root folder.
        if (end > start && access(file.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

void SetSpawner(Spawner spawner) {
    Hook() = std::move(spawner);
}

bool SpawnDetached(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    if (Hook()) return Hook()(argv);
    std::vector<char*> args;
    // The pointers borrow argv's strings, which outlive the spawn call; the list must end in a
    // null pointer.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    // posix_spawnp returns the error number itself, so errno isn't consulted.
    if (rc != 0) {
        log::Error(Str("cannot start ", argv[0], ": ", std::strerror(rc)));
        return false;
    }
    // Reaped off the main thread so an opener that lingers never leaves a zombie behind.
    std::thread([pid] {
        int status = 0;
        // pid is captured by value because SpawnDetached may have returned by now.
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

bool ShareFile(const std::string& path, const std::string& subject, const std::string& text) {
    // With a hook set, PATH doesn't matter, so tests see the xdg-email arguments on any machine.
    if (Hook() || OnPath("xdg-email"))
        return SpawnDetached({"xdg-email", "--subject", subject, "--body", text, "--attach", path});
    if (OnPath("xdg-open")) {
        log::Info(Str("share: no mail composer; opening ", path));
        return SpawnDetached({"xdg-open", path});
    }
    log::Error("share: neither xdg-email nor xdg-open is installed");
    return false;
}

}  // namespace eng::platform
