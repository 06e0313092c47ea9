#pragma once
// The tuning table, the flags that carry decisions between flows and scenes, and the facade of the saved
// progress. Tuning values start at their built-in defaults each run (remote configuration may overwrite
// some once at start-up); flags are never saved; properties read and write the preference store on every
// access. Main thread only.
#include <array>
#include <string>

#include "game/foundation/BGType.h"
#include "game/foundation/EventShopAction.h"
#include "game/foundation/PrefProperty.h"

class Configs {
  public:
    // --- tuning values (remote key in the comment)
    // The advert app key ("ironsource_app_key"): it ships in the services settings, not in code, and the
    // services layer fills this field at start; empty until then.
    static inline std::string ironsource_app_key;
    static inline int time_between_ad = 60;                // "time_between_ads_full"
    static inline int time_between_reward_inter = 15;      // "time_between_reward_inter"
    static inline int lv_show_inter = 4;                   // "lv_show_inter"
    static inline int default_coin = 100;                  // "default_coin"
    static inline int LEVEL_UNLOCK_ROAD_MAP = 11;          // "level_unlock_road_map"
    static inline int SecondsPerNextSeason = 180;          // "seconds_per_next_season"
    static inline float crownSessionDuration = 21600;      // "session_duration"
    static inline int maxLife = 5;                         // "max_life"
    static inline int DEFAULT_FREE_LIVES = 3;              // "default_free_lives"
    static inline int lifeRegenInterval = 900;             // "life_regen_interval"
    static inline bool item_match_broken_2 = true;         // "item_match_broken_2"
    static inline int time_checker_threshold = 7200;       // "time_checker_threshold"
    static inline int time_between_shop_free_gold = 1200;  // "time_between_shop_free_gold"
    static inline int TimeSeasonLevelRace = 30;            // "level_race_time_season", minutes
    static inline int LevelRaceMaxProgress = 10;           // "level_race_max_progress"
    static inline int TotalLevel = 201;
    static inline int LevelUnlockLevelChest = 0;
    static inline int LEVEL_SHOW_RATE = 14;
    static inline std::array<int, 17> LevelsUnlockAvatars = {1,  1,  3,  4,  5,  6,  7,  8, 9,
                                                             10, 11, 12, 13, 14, 15, 16, 17};
    static inline float adaptiveBannerHeight = 50;

    // --- flags of this run
    static inline bool IsLowDevice = false;
    static inline bool isCMPDone = false;
    static inline bool isUseBomb = false;
    static inline bool isUseMegaClock = false;
    static inline bool ISCROWCHALLENGEUNLOCK = false;
    static inline bool isRemoveAdsFull = false;
    static inline bool isPremium = false;
    static inline bool isRemoveAdsFullTemp = false;
    static inline bool CanShowRequieLevel = false;
    static inline std::string CurrentGamePlayId;  // empty: none yet
    static inline BGType currentBG = BGType::Grass;
    static inline EventShopAction actionOpenShop = EventShopAction::click_home;

    // --- saved progress
    static inline PrefInt LevelIndex{"LevelIndex", 0};
    // A new player's wallet follows the current default_coin until its first write.
    static inline PrefInt Coin{"save_coin_key", [] { return default_coin; }};
    static inline PrefInt CurrentFreeLive{"SaveFreeLive", 0};
    static inline PrefInt StarChess{"save_star_chess_key", 0};
    static inline PrefInt PlayerLevelRaceCount{"PlayerLevelRaceCount", 0};
    static inline PrefFlag IsNextLevel{"IsNextLevel"};
    static inline PrefFlag UpdateLevelChess{"UpdateLevelChess"};
    static inline PrefFlag IsEndOfDayShowStarterPack{"IsEndOfDayShowStarterPack"};
    static inline PrefString ActiveCrown{"ActiveCrown", "crown_blue"};
    static inline PrefInt ActiveCrownIndex{"ActiveCrownIndex", -1};
    static inline PrefInt CurrentCrownCollected{"CurrentCrownCollected", 0};
    static inline PrefInt TotalCrownsCollected{"TotalCrownsCollected", 0};
    static inline PrefInt CurrentRoadMapLevel{"CurrentRoadMapLevel", 0};
    static inline PrefString CurrentLanguage{"CURRENT_LANGUAGE", "en"};
    static inline PrefPresence IsSupportHaptic{"IsSupportHaptic"};

    // Height of the bottom banner area in reference pixels of a 1334-pixel-high layout, computed on each read
    // from the screen's size, dpi and safe area.
    static float bannerHeight();

    // Where bannerHeight reads the screen; the app points it at the device information.
    struct ScreenMetrics {
        float dpi = 160;
        float heightPixels = 1334;
        float safeAreaBottom = 0;  // lowest y of the safe area, pixels from the bottom edge
    };
    static inline ScreenMetrics (*screenMetrics)() = nullptr;
};
