/*
 * Keeps the lives count and the limitless seconds on two paths. While the app runs, Update takes
 * frame time off the limitless countdown and then checks the regeneration clock; on waking or
 * gaining focus, UpdateEnergyOffline catches up from the times kept in the preferences. The
 * limitless stamp doubles as a flag: without it the time left reads as zero, whatever the
 * in-memory countdown holds. While limitless time is left, a changed count does not raise
 * OnEnergyIncreased; the end of the countdown raises it with the count reached by then.
 */
#include "game/economy/LifeManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/AppFocus.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "game/foundation/Configs.h"
#include "game/foundation/TGlobal.h"
#include "game/foundation/UserInfo.h"
#include "platform/services/Services.h"

namespace {
constexpr const char* kLastIncrease = "LastEnergyIncreaseTime";
constexpr const char* kLastDecrease = "LastEnergyDecreaseTime";
constexpr const char* kLimitlessStamp = "LimitlessTime";
constexpr const char* kLimitlessLeft = "currentLimitlessEnergyTime";
}  // namespace

void LifeManager::Awake() {
    if (!Instance) Instance = this;
    focusHandle = engine::AppFocus::changed.Add([this](bool hasFocus) { OnApplicationFocus(hasFocus); });
    // The count has to be loaded before the catch-up, which adds the lives of the time away to it.
    // With nothing stored the stock starts full.
    currentEnergy = engine::Prefs::GetInt(CURRENT_ENERGY, Configs::maxLife);
    lastEnergyIncreaseTime = engine::Prefs::GetInt64(kLastIncrease, TGlobal::GetUnixTime());
    UpdateEnergyOffline();
}

LifeManager& LifeManager::CreateForRun() {
    if (LifeManager* existing = Instance.Get()) return *existing;
    engine::GameObject& g = engine::GameObject::Create("LifeManager");
    engine::DontDestroyOnLoad(g);
    return g.AddComponent<LifeManager>();
}

void LifeManager::OnDestroy() {
    // The focus handler captures this object, so it must not stay registered after it.
    engine::AppFocus::changed.Remove(focusHandle);
}

float LifeManager::currentLimitlessEnergyTime() {
    if (!engine::Prefs::HasKey(kLimitlessStamp)) {
        engine::Prefs::SetFloat(kLimitlessLeft, 0);
        return 0;
    }
    // A running countdown is newer than the stored value, so it is written back with a fresh
    // stamp. At start-up the countdown is still 0 and the stored seconds are returned.
    if (currentLimitlessEnergyTimeTemp > 0) {
        StoreLimitless(currentLimitlessEnergyTimeTemp, TGlobal::GetUnixTime());
        return currentLimitlessEnergyTimeTemp;
    }
    return engine::Prefs::GetFloat(kLimitlessLeft, 0);
}

// The stored seconds always mean "left at the stamp": storing one without the other would count the same
// time away twice at the next catch-up.
void LifeManager::StoreLimitless(float secondsLeft, std::int64_t now) {
    engine::Prefs::SetFloat(kLimitlessLeft, secondsLeft);
    engine::Prefs::SetInt64(kLimitlessStamp, now);
}

void LifeManager::ReportLives() const {
    if (auto* services = platform::Services::Current())
        services->GetAnalytics().SetUserProperty("num_lives", std::to_string(currentEnergy));
}

void LifeManager::AddEnergy(int amount) {
    // Matters for a negative amount: the clock stands still in effect while the stock is full, and
    // without the restart that idle time would count towards the next life.
    if (currentEnergy == Configs::maxLife) lastEnergyIncreaseTime = TGlobal::GetUnixTime();
    currentEnergy += amount;
    if (currentEnergy > Configs::maxLife)
        currentEnergy = Configs::maxLife;
    else
        UserInfo::LivesReceived += amount;
    ReportLives();
    SaveEnergyData();
    if (currentLimitlessEnergyTime() <= 0) OnEnergyIncreased.Invoke(currentEnergy);
    OnEnergyChange.Invoke();
}

bool LifeManager::DecreaseEnergy(int amount) {
    if (currentLimitlessEnergyTime() > 0) return true;
    if (currentEnergy < amount) return false;
    // Regeneration counts from the moment a full stock is first spent.
    if (currentEnergy >= Configs::maxLife) lastEnergyIncreaseTime = TGlobal::GetUnixTime();
    currentEnergy -= amount;
    OnEnergyDecreased.Invoke(currentEnergy);
    ReportLives();
    SaveEnergyData();
    return true;
}

void LifeManager::AddLimitlessEnergyTime(int seconds) {
    const float left = currentLimitlessEnergyTime() + static_cast<float>(seconds);
    currentLimitlessEnergyTimeTemp = left;
    // The stamp has to exist before the events go out, because the getter returns 0 without it.
    // With 120 seconds left, adding 900 stores and announces 1020.
    StoreLimitless(left, TGlobal::GetUnixTime());
    OnTimeLimitlessChange.Invoke(currentLimitlessEnergyTime());
    OnAddLimitlessTime.Invoke();
}

bool LifeManager::IsMaxLife() {
    return currentEnergy >= Configs::maxLife || currentLimitlessEnergyTime() > 0;
}

void LifeManager::FillUpEnergy() {
    currentEnergy = Configs::maxLife;
    lastEnergyIncreaseTime = TGlobal::GetUnixTime();
    SaveEnergyData();
    if (currentLimitlessEnergyTime() <= 0) OnEnergyIncreased.Invoke(currentEnergy);
}

void LifeManager::SaveEnergyData() {
    engine::Prefs::SetInt64(kLastDecrease, lastEnergyIncreaseTime);
    engine::Prefs::SetInt(CURRENT_ENERGY, currentEnergy);
    engine::Prefs::SetInt64(kLastIncrease, lastEnergyIncreaseTime);
}

void LifeManager::UpdateEnergyOffline() {
    const std::int64_t now = TGlobal::GetUnixTime();
    if (engine::Prefs::HasKey(kLimitlessStamp)) {
        // Read the stamp before asking for the time left: with a countdown in memory that call
        // stamps the key with now, and the time away would come out as zero.
        lastLimitlessTime = engine::Prefs::GetInt64(kLimitlessStamp);
        const float left = currentLimitlessEnergyTime();
        if (now < lastLimitlessTime) {
            // A clock set back keeps what was bought and counts the time away as none.
            engine::Log::Write("Time is not correct");
            currentLimitlessEnergyTimeTemp = left;
            StoreLimitless(left, now);
            OnTimeLimitlessChange.Invoke(currentLimitlessEnergyTime());
        } else if (left < static_cast<float>(now - lastLimitlessTime)) {
            engine::Prefs::DeleteKey(kLimitlessStamp);
            OnEndLimitlessTime.Invoke();
        } else {
            // 600 seconds left at the stamp and 200 seconds away leave 400, stamped with now so
            // that the same 200 are not taken off again.
            currentLimitlessEnergyTimeTemp = left - static_cast<float>(now - lastLimitlessTime);
            StoreLimitless(currentLimitlessEnergyTimeTemp, now);
            OnTimeLimitlessChange.Invoke(currentLimitlessEnergyTime());
        }
    }

    if (currentEnergy == Configs::maxLife) {
        // A full stock earns nothing, so the stored clocks just move up to now.
        engine::Prefs::SetInt64(kLastDecrease, now);
        engine::Prefs::SetInt64(kLastIncrease, now);
        return;
    }
    // Despite its name this key holds the regeneration clock: SaveEnergyData and the loss of focus
    // both write lastEnergyIncreaseTime to it.
    const std::int64_t saved = engine::Prefs::GetInt64(kLastDecrease, now);
    elapsedTimeOffline = now - saved;
    const int interval = Configs::lifeRegenInterval;
    // A clock set back mints nothing and takes nothing: the next life just waits longer.
    const std::int64_t q = elapsedTimeOffline > 0 ? elapsedTimeOffline / interval : 0;
    // Summed and capped in 64 bits, so a very long absence cannot overflow the int count. The
    // lower bound turns a count below zero into 0.
    const std::int64_t grown = std::min<std::int64_t>(currentEnergy + q, Configs::maxLife);
    currentEnergy = static_cast<int>(std::max<std::int64_t>(grown, 0));
    // The clock moves on by whole intervals only, which keeps the started one. If the interval
    // were 1800, 4000 seconds away would give 2 lives and move the clock by 3600, leaving 400
    // seconds towards the third.
    lastEnergyIncreaseTime = q >= 1 ? saved + q * interval : saved;
    if (currentLimitlessEnergyTime() <= 0) OnEnergyIncreased.Invoke(currentEnergy);
    SaveEnergyData();
}

void LifeManager::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) {
        if (!engine::Prefs::HasKey(CURRENT_ENERGY)) return;
        if (firstOpenApp) {
            firstOpenApp = false;
            currentEnergy = engine::Prefs::GetInt(CURRENT_ENERGY, Configs::maxLife);
        }
        UpdateEnergyOffline();
        return;
    }
    engine::Prefs::SetInt64(kLastDecrease, lastEnergyIncreaseTime);
    // Storing the seconds left stamps them with now, so the time away is counted from here.
    if (engine::Prefs::HasKey(kLimitlessStamp)) currentLimitlessEnergyTime();
}

void LifeManager::Update() {
    ReadDebugKeys();
    CountDownLimitless();
    Regenerate();
}

void LifeManager::ReadDebugKeys() {
#ifndef NDEBUG
    if (engine::Input::GetKeyDown('p')) AddEnergy(1);
    if (engine::Input::GetKeyDown('l')) AddLimitlessEnergyTime(10);
#endif
}

void LifeManager::CountDownLimitless() {
    if (currentLimitlessEnergyTimeTemp <= 0) return;
    currentLimitlessEnergyTimeTemp -= engine::Time::DeltaTime();
    OnTimeLimitlessChange.Invoke(currentLimitlessEnergyTimeTemp);
    if (currentLimitlessEnergyTimeTemp > 0) return;
    // The stamp goes first, so listeners that ask for the time left during the events below
    // already get 0 and show the count again.
    engine::Prefs::DeleteKey(kLimitlessStamp);
    OnEndLimitlessTime.Invoke();
    OnEnergyIncreased.Invoke(currentEnergy);
    currentLimitlessEnergyTimeTemp = 0;
}

void LifeManager::Regenerate() {
    if (currentEnergy == Configs::maxLife) return;
    const std::int64_t since = TGlobal::GetUnixTime() - lastEnergyIncreaseTime;
    // The getter also refreshes the stored seconds and stamp, here on each frame with a stock
    // below the maximum.
    const bool limitless = currentLimitlessEnergyTime() > 0;
    if (currentEnergy < Configs::maxLife && !limitless) OnTimeChange.Invoke(static_cast<int>(since));
    if (since < Configs::lifeRegenInterval || currentEnergy >= Configs::maxLife) return;
    // Gives one life at a time and restarts from now; gaps of several intervals are left to the
    // catch-up.
    lastEnergyIncreaseTime = TGlobal::GetUnixTime();
    ++currentEnergy;
    if (!limitless) OnEnergyIncreased.Invoke(currentEnergy);
    SaveEnergyData();
}
