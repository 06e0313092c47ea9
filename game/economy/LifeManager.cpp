#include "game/economy/LifeManager.h"

#include "engine/prefs/Prefs.h"
#include "game/foundation/Configs.h"
#include "game/foundation/TGlobal.h"
#include "game/foundation/UserInfo.h"

void LifeManager::Awake() {
    if (!Instance) Instance = this;
    currentEnergy = engine::Prefs::GetInt(CURRENT_ENERGY, Configs::maxLife);
    lastEnergyIncreaseTime = engine::Prefs::GetInt64("LastEnergyIncreaseTime", TGlobal::GetUnixTime());
}

void LifeManager::RestartRegeneration() {
    lastEnergyIncreaseTime = TGlobal::GetUnixTime();
}

bool LifeManager::DecreaseEnergy(int amount) {
    if (currentLimitlessEnergyTime > 0) return true;
    if (currentEnergy < amount) return false;
    if (currentEnergy >= Configs::maxLife) RestartRegeneration();
    currentEnergy -= amount;
    SaveEnergyData();
    OnEnergyDecreased.Invoke(currentEnergy);
    return true;
}

void LifeManager::AddEnergy(int amount) {
    if (currentEnergy == Configs::maxLife) RestartRegeneration();
    currentEnergy += amount;
    if (currentEnergy > Configs::maxLife)
        currentEnergy = Configs::maxLife;
    else
        UserInfo::LivesReceived += amount;
    SaveEnergyData();
    if (currentLimitlessEnergyTime <= 0) OnEnergyIncreased.Invoke(currentEnergy);
    OnEnergyChanged.Invoke(currentEnergy);
}

void LifeManager::SaveEnergyData() {
    const std::int64_t now = lastEnergyIncreaseTime;
    engine::Prefs::SetInt64("LastEnergyDecreaseTime", now);
    engine::Prefs::SetInt(CURRENT_ENERGY, currentEnergy);
    engine::Prefs::SetInt64("LastEnergyIncreaseTime", now);
}
