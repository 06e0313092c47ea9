#include "game/economy/HeaderUIManager.h"

#include "game/foundation/Configs.h"

void HeaderUIManager::AddCoin(int amount, float) {
    const int old = Configs::Coin;
    Configs::Coin = old + amount;
    onCoinChanged.Invoke(old, old + amount);
}
