#pragma once
// Coins gained ("source") or spent ("sink").
#include <string>

#include "game/services/TrackingPlacement.h"

struct EventData_SourceSink {
    // Fills the currency, the 1-based level and the lives of now.
    EventData_SourceSink();

    std::string Type = "coin";
    int Amount = 0;
    int Level = 0;
    int NumLives = 0;
    std::string Story;
    std::string Booster;
    TrackingPlacement Placement = TrackingPlacement::unknown;
};
