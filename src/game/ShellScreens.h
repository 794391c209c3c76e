// The screens a player sees, by name, for pictures (--screenshot --screen NAME) and tests: each
// is the real scene driven there the way a player gets there (buttons, the gauge, the clock).
#pragma once

#include <string>
#include <vector>

namespace eng {
class Engine;
class Node;
}  // namespace eng

/// "Loading", "Menu", "LevelSelect", "Settings", "Pause", "Run", "EndPanel".
const std::vector<std::string>& ShellScreenNames();
/// The shell's name for `name` (any letter case), or "" when it names none.
std::string ShellScreenName(const std::string& name);
/// Loads the scene and drives it to the screen; nullptr (logged) when it cannot get there.
/// The engine is left ready for more frames.
eng::Node* StageShellScreen(eng::Engine& engine, const std::string& name);
/// Where the game finds its assets: beside an installed program (<prefix>/share/wreckdoll/
/// assets next to <prefix>/bin) when there, otherwise the built-in folder. WRECKDOLL_ASSETS
/// overrides both.
void LocateAssets();
