// The headless simulation mode (--simulate): one whole run through the real game scene and its
// controllers on the engine's test clock, driven the way a player drives it (map entry, vehicle
// and skin choice, pose arrows, holding and releasing the gauge button), ending when the end
// panel has counted up. It prints the end panel's figures.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class GameRuntime;
namespace eng {
class Engine;
class Node;
}  // namespace eng

struct SimulationOptions {
    /// Catalogue ID of the map (Data/Map).
    int map = 1;
    /// Catalogue ID of the vehicle; 0 runs without one.
    int vehicle = 0;
    /// Catalogue ID of the skin.
    int skin = 1;
    /// Pose arrow presses (the pose index in the vehicle's pose set, wrapping).
    int pose = 0;
    /// Gauge fill to release at, 0..1 (the gauge moves in steps of 0.04: the nearest is used).
    float power = 0.8f;
    uint64_t seed = 1;
    /// One JSON object on stdout instead of the table.
    bool json = false;
    /// Map template to play instead of the catalogue's ("Level/<name>"), e.g. "Test".
    std::string levelName;
    /// Game seconds after the launch before the run is given up as not finished.
    double timeLimit = 120;
    /// Profile folder to play on (coins, best score, missions land there as in the window);
    /// empty: a throw-away profile in memory.
    std::string profileDir;
};

/// What the end panel showed, plus how the run went.
struct SimulationResult {
    bool finished = false;                  ///< the end panel opened and counted up
    std::string mapName;                    ///< the map template's name
    float fill = 0;                         ///< gauge fill at the release
    int score = 0;                          ///< run total
    int coins = 0;                          ///< coins the end panel paid
    int balance = 0;                        ///< the profile's coins after the run
    std::map<std::string, int> categories;  ///< ScoreEnum name -> points
    float airTime = 0;  ///< seconds in the air, as the end panel shows it (0 below 1 s)
    float flips = 0;    ///< Flip points / the character's base flip score
    int turns = 0;      ///< whole turns "spine1" really made from the launch on
    int boneBreaks = 0;
    int tornParts = 0;
    int vehicleParts = 0;
    double gameSeconds = 0;       ///< game time from the release to the end panel opening
    double panelSeconds = 0;      ///< game time from the release to the end of the count-up
    int64_t frames = 0;           ///< frames stepped after the release
    double simulatedSeconds = 0;  ///< game time the whole run took, set-up included
};

/// Opens a map of the live game scene as its level-select entry does (interstitial, run view,
/// map build): the catalogue map `mapId`, or the template "Level/<levelName>" when one is
/// named. False (logged) when nothing playable is named or the controllers are missing. The
/// window can use it to start straight into a run.
bool OpenMap(int mapId, const std::string& levelName = "");

/// One run in stages, for the mode itself and for tests that look at it on the way (pictures of
/// the set-up, the crash and the end panel). Each stage returns false (logged) when it cannot go
/// on; the engine may be stepped or rendered between stages.
class SimulatedRun {
  public:
    /// Builds the game (memory profile, silent audio, the options' seed) and loads Scenes/Game.
    explicit SimulatedRun(const SimulationOptions& options);
    ~SimulatedRun();
    SimulatedRun(const SimulatedRun&) = delete;
    SimulatedRun& operator=(const SimulatedRun&) = delete;

    /// The scene loaded and its controllers started.
    bool Ready() const { return scene_ != nullptr; }
    /// Opens the map as its entry does, picks the vehicle and steps the pose arrows: set-up.
    bool EnterMap();
    /// Holds the gauge button until the fill reaches the options' power, then releases it.
    bool Launch();
    /// One frame of the run; true once the end panel has opened and counted up.
    bool StepRun();
    /// Steps until the end panel has counted up or the time limit passed; true when it did.
    bool Finish();
    /// From the end panel back to the set-up of the same map, as its replay button does (the
    /// menu's way on a trial map), ready for another Launch.
    bool Replay();
    /// From the end panel to another map and vehicle through the map entry, as EnterMap.
    bool EnterOtherMap(int map, int vehicle);
    /// The figures as far as the run got.
    SimulationResult Result() const;

    eng::Engine& Engine();
    eng::Node* Scene() const { return scene_; }

  private:
    SimulationOptions options_;
    std::unique_ptr<GameRuntime> runtime_;
    eng::Node* scene_ = nullptr;
    std::string mapName_;
    float fill_ = 0;
    double launchedAt_ = -1;
    double panelAt_ = -1;
    double finishedAt_ = -1;
    int64_t frames_ = 0;
    // Unwrapped rotation of "spine1" since the launch, in degrees.
    double spinDegrees_ = 0;
    double lastSpineAngle_ = 0;
    bool haveSpineAngle_ = false;
    void TrackSpin();
    void ForgetRun();
};

/// Plays one run; false (logged) when the options name nothing playable. `out` is filled as far
/// as the run got.
bool SimulateRun(const SimulationOptions& options, SimulationResult& out);

/// The whole mode: runs, prints the table or the JSON object on stdout. 0 when the end panel
/// was reached, 1 when the run did not finish in time, 2 for options naming nothing playable.
int RunSimulation(const SimulationOptions& options);

/// The JSON object that --simulate --json prints (one line, no trailing newline).
std::string SimulationJson(const SimulationOptions& options, const SimulationResult& result);
