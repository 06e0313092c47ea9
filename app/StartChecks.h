#pragma once
// What the command line names outside the program, checked before the game writes a file or opens a
// window: the asset folder and its level records, the data folder, the start scene and the level. main()
// refuses a failed check with exit status 2.
#include <string>

#include "app/AppOptions.h"

namespace app {

// Empty when the options can start the game; else one line saying what is wrong and what is valid.
// Scans the asset folder once (a few milliseconds).
std::string CheckStartOptions(const AppOptions& options);

}  // namespace app
