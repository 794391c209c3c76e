// The desktop's share sheet: a file with a subject and a text handed to the desktop's mail
// composer (xdg-email), or to its file opener (xdg-open) where that is missing. Programs are
// started directly with an argument vector, never through a shell, so no text from a setting or
// a download can change the command.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace eng::platform {

/// Starts a program (found on PATH when argv[0] has no '/') with exactly these arguments and
/// does not wait for it; its exit is reaped in the background. False (logged) when it cannot
/// start.
bool SpawnDetached(const std::vector<std::string>& argv);

/// Shares a file with a subject and a text; false (logged) when no opener could start.
bool ShareFile(const std::string& path, const std::string& subject, const std::string& text);

/// Tests replace the program starter ({} restores it).
using Spawner = std::function<bool(const std::vector<std::string>& argv)>;
void SetSpawner(Spawner spawner);

}  // namespace eng::platform
