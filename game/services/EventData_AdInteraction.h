#pragma once
// An advert request and the analytics record of its impression or reward. The caller fills one per request;
// the advert controller keeps the latest and completes it from the service's reports.
#include <string>

#include "game/services/TrackingPlacement.h"
#include "game/services/ad_format.h"

struct EventData_AdInteraction {
    // Fills the platform, the currency, the 1-based level and the lives of now.
    EventData_AdInteraction();

    std::string Ad_platform;
    std::string Ad_source;
    std::string Ad_unit_name;
    ::ad_format Ad_format = ::ad_format::Rewarded_value;
    std::string currency = "USD";
    double value = 0;
    int level = 0;
    int num_lives = 0;
    TrackingPlacement Placement = TrackingPlacement::unknown;
    std::string story;
    std::string booster;
    std::string time;  // the ordinal of the advert being watched, as text
};
