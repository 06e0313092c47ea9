#pragma once
// The match analytics record of one level; the level session fills it as the level runs.
#include <optional>
#include <string>

struct EventData_Match {
    // Fills the play id, the 1-based level, the lives and the chapter name of now.
    EventData_Match();

    std::string GamePlayId;
    int Level = 0;
    int NumLives = 0;
    std::string Story;
    std::string Time;
    std::string BoosterSelected;
    std::string BoosterUse;
    int CrownSelected = 0;
    std::optional<int> StarReceived;
    std::string ItemReceived;
    std::optional<float> ExtraTime;
};
