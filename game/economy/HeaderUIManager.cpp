#include "game/economy/HeaderUIManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "game/foundation/Configs.h"

void HeaderUIManager::AddCoin(int amount, float) {
    const int old = Configs::Coin;
    // The wallet has no bounds of its own, but the sum must not leave the int range.
    const std::int64_t sum = static_cast<std::int64_t>(old) + amount;
    Configs::Coin = static_cast<int>(
        std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    onCoinChanged.Invoke(old, Configs::Coin);
}
