#pragma once
// The command line of the zorv executable, parsed into plain values. Every test, benchmark and check starts
// the game through these options.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct AppOptions {
    bool headless = false;          // no window, no audio device
    std::string dataDir;            // saved progress, settings, logs; default the XDG data folder
    std::string assetsDir;          // asset root; default the project's assets/
    std::string scene = "Loading";  // start scene
    std::optional<std::int64_t> quitAfterFrames;
    std::optional<double> fixedDt;      // manual clock stepping this many seconds a frame
    std::optional<std::uint64_t> seed;  // every random draw of the game
    std::string screenshotPath;         // last frame as PNG before quitting
    // 1-based level stored as the current one before the first scene; any whole number as typed (beyond
    // the 64-bit range: its end), for CheckStartOptions to hold against the level records.
    std::optional<std::int64_t> level;
    bool help = false;
};

struct ParseResult {
    std::optional<AppOptions> options;  // empty on an error
    std::string error;                  // what was wrong, for the usage message
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string Usage();

// $XDG_DATA_HOME/zorv, else $HOME/.local/share/zorv, else ./zorv-data.
std::string DefaultDataDir();

}  // namespace app
