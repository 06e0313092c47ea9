/*
 * Takes the start in steps that can each end it: parse, help, checks, folder claim, then the game.
 * Refused options exit with 2, a data folder in use with 3, and otherwise the game's own result is
 * returned.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/AppOptions.h"
#include "app/DataFolderLock.h"
#include "app/StartChecks.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::ParseResult parsed = app::ParseOptions(args);
    if (!parsed.options) {
        std::fprintf(stderr, "zorv: %s\n%s", parsed.error.c_str(), app::Usage().c_str());
        return 2;
    }
    // Answered before the checks, so help works even without an asset folder.
    if (parsed.options->help) {
        std::fputs(app::Usage().c_str(), stdout);
        return 0;
    }
    // Before the game writes anything or opens a window.
    if (std::string error = app::CheckStartOptions(*parsed.options); !error.empty()) {
        std::fprintf(stderr, "zorv: %s\n", error.c_str());
        return 2;
    }
    const std::string dataDir =
        parsed.options->dataDir.empty() ? app::DefaultDataDir() : parsed.options->dataDir;
    // Claimed before any window or file opens, and held until the process ends.
    const app::DataFolderLock folderLock(dataDir);
    if (folderLock.IsHeldElsewhere()) {
        std::fprintf(stderr,
                     "zorv: another copy of the game is already using the data folder '%s'; close it first\n",
                     dataDir.c_str());
        return 3;
    }
    // Declared after the lock and so destroyed before it: the folder stays claimed while the game
    // shuts down.
    app::App game(*parsed.options);
    return game.Run();
}
