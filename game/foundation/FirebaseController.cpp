/*
 * Brings up the remote configuration in a chain of callbacks: dependency check, defaults, fetch,
 * activation, copy. Nothing starts until InitFireBase is called; Awake only settles which instance
 * stays. Each completion is posted to the main thread and goes on only if the component still
 * exists. The copy writes texts into this object and tuning values into the Configs statics, key
 * by key, and stops at the first unreadable one. Two static flags report progress: one after the
 * defaults are set, the other after the whole copy has gone through.
 */
#include "game/foundation/FirebaseController.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/task/Awaitables.h"
#include "engine/task/MainThread.h"
#include "game/foundation/Configs.h"
#include "game/foundation/DatetimeController.h"
#include "platform/services/Services.h"

namespace {

using platform::RemoteDefault;

// A read of one key into its target; false when the value does not read as the key's type.
using Copy = std::function<bool(const platform::RemoteConfig&)>;

// The returned function holds a reference to the target and the bare key pointer, so both must
// outlive it. An unreadable value leaves the target untouched.
Copy Text(const char* key, std::string& target) {
    return [key, &target](const platform::RemoteConfig& rc) {
        auto v = rc.GetString(key);
        if (!v) return false;
        target = *v;
        return true;
    };
}

// Integers are read as 64-bit and keep their low 32 bits. keepPositive: a value that later divides keeps
// the built-in one when it is 0 or below, and the copy goes on.
Copy Integer(const char* key, int& target, bool keepPositive = false) {
    return [key, &target, keepPositive](const platform::RemoteConfig& rc) {
        auto v = rc.GetInt(key);
        if (!v) return false;
        // The unsigned step drops the high half: 4294967301, which is 2^32 + 5, is stored as 5,
        // and 4294967295 becomes -1.
        const auto value = static_cast<std::int32_t>(static_cast<std::uint32_t>(*v));
        if (keepPositive && value <= 0) {
            engine::Log::Format("Remote \"{}\" = {} is not above 0; keeping {}", key, value, target);
            // Counts as a successful copy, so a 0 for such a key costs only that key and not the
            // ones after it.
            return true;
        }
        target = value;
        return true;
    };
}

}  // namespace

void FirebaseController::Awake() {
    // The kept instance survives scene loads, so loading its scene again creates a second one;
    // that one goes before it can replace the static reference.
    if (instance && instance.Get() != this) {
        engine::Destroy(GetGameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(GetTransform().Root().GetGameObject());
}

// Looked up on each call, not stored. Without current platform services it gives null, and the
// calling step then ends quietly, which also ends the chain.
platform::RemoteConfig* FirebaseController::Service() const {
    platform::Services* services = platform::Services::Current();
    return services ? &services->GetRemoteConfig() : nullptr;
}

void FirebaseController::InitFireBase() {
    platform::RemoteConfig* rc = Service();
    if (!rc) return;
    engine::Ref<FirebaseController> self(this);
    rc->CheckDependencies([self](platform::DependencyStatus status) {
        engine::MainThread::Post([self, status] {
            // Tested inside the posted step and not in the callback, because the component may be
            // destroyed between the answer and the main thread's turn.
            if (!self) return;
            self->dependencyStatus = status;
            // With any other status the chain stops here: no defaults are set, nothing is fetched
            // and neither flag is raised.
            if (status == platform::DependencyStatus::Available) self->InitializeFirebaseAsync();
        });
    });
}

void FirebaseController::InitializeFirebaseAsync() {
    platform::RemoteConfig* rc = Service();
    if (!rc) return;
    // The defaults are the built-in tuning table, so an unanswered fetch leaves every value as it is.
    const std::vector<std::pair<std::string, RemoteDefault>> defaults = {
        {IRONSOURCE_APP_KEY, Configs::ironsource_app_key},
        {BOOST_DATA, std::string()},
        {SHOP_DATA, std::string()},
        {CROWN_CHALLENGE, std::string()},
        {STAR_CHEST, std::string()},
        {CROWN_SEASON, std::string(DEFAULT_CROWN_SEASON)},
        {REMOVE_ADS_DATA, std::string()},
        {LEVEL_CHEST, std::string()},
        {TIME_BETTWEEN_ADS_FULL, std::int64_t{Configs::time_between_ad}},
        {TIME_BETWEEN_REWARD_INTER, std::int64_t{Configs::time_between_reward_inter}},
        {DEFAULT_COIN, std::int64_t{Configs::default_coin}},
        {LEVEL_UNLOCK_ROAD_MAP, std::int64_t{Configs::LEVEL_UNLOCK_ROAD_MAP}},
        {SECONDS_PER_NEXT_SEASON, std::int64_t{Configs::SecondsPerNextSeason}},
        {SEASON_DURATION, double{Configs::crownSessionDuration}},
        {MAX_LIFE, std::int64_t{Configs::maxLife}},
        {DEFAULT_FREE_LIVES, std::int64_t{Configs::DEFAULT_FREE_LIVES}},
        {LIFE_REGEN_INTERVAL, std::int64_t{Configs::lifeRegenInterval}},
        {LV_SHOW_INTER, std::int64_t{Configs::lv_show_inter}},
        {CUSTOM_MERGE_FX, Configs::item_match_broken_2},
        {TIME_CHECKER_THRESHOLD, std::int64_t{Configs::time_checker_threshold}},
        {STARTER_PACK, std::string()},
        {FREE_GIFR_DATA, std::string()},
        {TIME_BETTWEEN_SHOP_FREE_GOLD, std::int64_t{Configs::time_between_shop_free_gold}},
        {TIME_SEASON_LEVEL_RACE, std::int64_t{Configs::TimeSeasonLevelRace}},
        {LEVEL_RACE_MAX_PROGRESS, std::int64_t{Configs::LevelRaceMaxProgress}},
    };
    rc->SetDefaults(defaults);
    // Raised after the defaults are in place and before the fetch, so it does not tell whether
    // remote values have arrived.
    isFirebaseInitialized = true;
    DatetimeController::SetStartDate();
    engine::Log::Write("RemoteConfig configured and ready!");
    FetchDataAsync();
}

void FirebaseController::FetchDataAsync() {
    platform::RemoteConfig* rc = Service();
    if (!rc) return;
    engine::Ref<FirebaseController> self(this);
    // The status passed in is ignored: a failed fetch goes on to FetchComplete too, which asks the
    // service for its last status.
    rc->Fetch([self](platform::FetchStatus) {
        engine::MainThread::Post([self] {
            if (self) self->FetchComplete();
        });
    });
}

void FirebaseController::FetchComplete() {
    platform::RemoteConfig* rc = Service();
    if (!rc) return;
    // Activation may land after the copy below; what it brings then waits for the next launch.
    if (rc->LastFetchStatus() == platform::FetchStatus::Success) rc->Activate(nullptr);
    // Runs after a failed fetch as well, so isRemoteConfigConfigured means that the copy went
    // through, not that new values came from the server.
    GetData();
}

void FirebaseController::GetData() {
    platform::RemoteConfig* rc = Service();
    if (!rc) return;
    // The order matters, because a failure ends the pass and so a key can hold back those behind
    // it. If max_life is unreadable, the 14 keys before it are already written, while it and the
    // 10 after it keep their built-in values. A new key needs an entry here and one among the
    // defaults.
    const std::vector<std::pair<const char*, Copy>> copies = {
        {IRONSOURCE_APP_KEY, Text(IRONSOURCE_APP_KEY, Configs::ironsource_app_key)},
        {BOOST_DATA, Text(BOOST_DATA, boostData)},
        {SHOP_DATA, Text(SHOP_DATA, shopData)},
        {CROWN_CHALLENGE, Text(CROWN_CHALLENGE, crownChallengeData)},
        {STAR_CHEST, Text(STAR_CHEST, starChestData)},
        {CROWN_SEASON, Text(CROWN_SEASON, crownSeason)},
        {REMOVE_ADS_DATA, Text(REMOVE_ADS_DATA, removeAdsData)},
        {LEVEL_CHEST, Text(LEVEL_CHEST, levelChestData)},
        {TIME_BETTWEEN_ADS_FULL, Integer(TIME_BETTWEEN_ADS_FULL, Configs::time_between_ad)},
        {TIME_BETWEEN_REWARD_INTER, Integer(TIME_BETWEEN_REWARD_INTER, Configs::time_between_reward_inter)},
        {DEFAULT_COIN, Integer(DEFAULT_COIN, Configs::default_coin)},
        {LEVEL_UNLOCK_ROAD_MAP, Integer(LEVEL_UNLOCK_ROAD_MAP, Configs::LEVEL_UNLOCK_ROAD_MAP)},
        {SECONDS_PER_NEXT_SEASON, Integer(SECONDS_PER_NEXT_SEASON, Configs::SecondsPerNextSeason)},
        {SEASON_DURATION,
         [](const platform::RemoteConfig& r) {
             auto v = r.GetInt(SEASON_DURATION);
             if (!v) return false;
             Configs::crownSessionDuration = static_cast<float>(static_cast<std::int32_t>(*v));
             return true;
         }},
        {MAX_LIFE, Integer(MAX_LIFE, Configs::maxLife)},
        {DEFAULT_FREE_LIVES, Integer(DEFAULT_FREE_LIVES, Configs::DEFAULT_FREE_LIVES)},
        {LIFE_REGEN_INTERVAL, Integer(LIFE_REGEN_INTERVAL, Configs::lifeRegenInterval, true)},
        {LV_SHOW_INTER, Integer(LV_SHOW_INTER, Configs::lv_show_inter)},
        {CUSTOM_MERGE_FX,
         [](const platform::RemoteConfig& r) {
             auto v = r.GetBool(CUSTOM_MERGE_FX);
             if (!v) return false;
             Configs::item_match_broken_2 = *v;
             return true;
         }},
        {TIME_CHECKER_THRESHOLD, Integer(TIME_CHECKER_THRESHOLD, Configs::time_checker_threshold)},
        {STARTER_PACK, Text(STARTER_PACK, starterPackData)},
        {FREE_GIFR_DATA, Text(FREE_GIFR_DATA, freeGiftData)},
        {TIME_BETTWEEN_SHOP_FREE_GOLD,
         Integer(TIME_BETTWEEN_SHOP_FREE_GOLD, Configs::time_between_shop_free_gold)},
        {TIME_SEASON_LEVEL_RACE, Integer(TIME_SEASON_LEVEL_RACE, Configs::TimeSeasonLevelRace)},
        {LEVEL_RACE_MAX_PROGRESS, Integer(LEVEL_RACE_MAX_PROGRESS, Configs::LevelRaceMaxProgress, true)},
    };
    for (const auto& [key, copy] : copies) {
        if (!copy(*rc)) {
            // The keys from here on keep their built-in values for this run.
            engine::Log::Format(
                "Remote configuration: \"{}\" is unreadable; it and the keys after it keep "
                "their built-in values",
                key);
            // Values copied so far are not rolled back, so the run goes on with a mix of both. The
            // flag below is not raised, and callers of WaitUntilConfigured wait out their full
            // time.
            return;
        }
    }
    isRemoteConfigConfigured = true;
}

engine::Task<bool> FirebaseController::WaitUntilConfigured(double maxSeconds) {
    // Unscaled time keeps the cap in real seconds even when the game is paused or slowed through
    // its time scale.
    const double until = engine::Time::UnscaledTime() + maxSeconds;
    // The condition captures only the deadline and reads a static flag, so the wait needs no
    // instance and also ends at the cap when no controller was ever created.
    co_await engine::WaitUntil(
        [until] { return isRemoteConfigConfigured || engine::Time::UnscaledTime() >= until; });
    if (!isRemoteConfigConfigured)
        engine::Log::Format("Remote configuration not ready after {} s; the shipped data is used",
                            maxSeconds);
    // Returns the flag and not which condition ended the wait, so a copy that finishes right at
    // the deadline still counts as done.
    co_return isRemoteConfigConfigured;
}
