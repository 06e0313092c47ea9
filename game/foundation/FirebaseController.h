#pragma once
// Binds the game to the platform's remote configuration: registers the 25 keys with the built-in tuning
// values as defaults, fetches once, and copies the values into Configs and the remote JSON texts below. It
// also says when the analytics service may be used. Lives in the loading scene for the whole run; a later
// copy removes its own object. Completions from other threads are brought to the main thread.
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/task/Task.h"
#include "platform/services/RemoteConfig.h"

class FirebaseController : public engine::Component {
  public:
    static inline engine::Ref<FirebaseController> instance;
    // The service has started and its defaults are set; analytics may send. False for the run when the
    // dependency check fails.
    static inline bool isFirebaseInitialized = false;
    // Every value has been copied; false for the run when the copy stopped at an unreadable value.
    static inline bool isRemoteConfigConfigured = false;

    // --- the 25 keys, in copy order
    static constexpr const char* IRONSOURCE_APP_KEY = "ironsource_app_key";
    static constexpr const char* BOOST_DATA = "boost_data";
    static constexpr const char* SHOP_DATA = "shop_data";
    static constexpr const char* CROWN_CHALLENGE = "crown_challenge";
    static constexpr const char* STAR_CHEST = "star_chest";
    static constexpr const char* CROWN_SEASON = "crown_season";
    static constexpr const char* REMOVE_ADS_DATA = "remove_ads_data";
    static constexpr const char* LEVEL_CHEST = "level_chest";
    static constexpr const char* TIME_BETTWEEN_ADS_FULL = "time_between_ads_full";
    static constexpr const char* TIME_BETWEEN_REWARD_INTER = "time_between_reward_inter";
    static constexpr const char* DEFAULT_COIN = "default_coin";
    static constexpr const char* LEVEL_UNLOCK_ROAD_MAP = "level_unlock_road_map";
    static constexpr const char* SECONDS_PER_NEXT_SEASON = "seconds_per_next_season";
    static constexpr const char* SEASON_DURATION = "session_duration";
    static constexpr const char* MAX_LIFE = "max_life";
    static constexpr const char* DEFAULT_FREE_LIVES = "default_free_lives";
    static constexpr const char* LIFE_REGEN_INTERVAL = "life_regen_interval";
    static constexpr const char* LV_SHOW_INTER = "lv_show_inter";
    static constexpr const char* CUSTOM_MERGE_FX = "item_match_broken_2";
    static constexpr const char* TIME_CHECKER_THRESHOLD = "time_checker_threshold";
    static constexpr const char* STARTER_PACK = "starter_pack";
    static constexpr const char* FREE_GIFR_DATA = "free_gift_data";
    static constexpr const char* TIME_BETTWEEN_SHOP_FREE_GOLD = "time_between_shop_free_gold";
    static constexpr const char* TIME_SEASON_LEVEL_RACE = "level_race_time_season";
    static constexpr const char* LEVEL_RACE_MAX_PROGRESS = "level_race_max_progress";
    static constexpr const char* DEFAULT_CROWN_SEASON = "crown_blue;crown_green;crown_purple;crown_red";

    // How long the loaders that wait for the copy wait at most, seconds of unscaled time.
    static constexpr double configuredWaitSeconds = 10.0;

    platform::DependencyStatus dependencyStatus = platform::DependencyStatus::Unavailable;
    // Remote JSON texts, empty until copied (and by default); each consumer parses its own.
    std::string boostData;
    std::string shopData;
    std::string crownChallengeData;
    std::string starChestData;
    std::string levelChestData;
    std::string crownSeason = DEFAULT_CROWN_SEASON;
    std::string removeAdsData;
    std::string starterPackData;
    std::string freeGiftData;

    // Starts the dependency check; the rest follows on its own. Once per run, not awaited.
    void InitFireBase();
    void InitializeFirebaseAsync();
    void FetchDataAsync();
    void FetchComplete();
    void GetData();

    // Waits frame by frame until the copy is done or the cap has run out; true when the copy is done. The
    // starter pack and free gifts wait so, and take their shipped files on false.
    static engine::Task<bool> WaitUntilConfigured(double maxSeconds = configuredWaitSeconds);

  protected:
    void Awake() override;

  private:
    platform::RemoteConfig* Service() const;
};
