#pragma once
// The header bar with the coin wallet and lives counters. Holds the wallet's write path; the bar's
// widgets and their fades come with the header screens. A Singleton; main thread only.
#include "engine/events/Event.h"
#include "game/foundation/Singleton.h"

class HeaderUIManager : public Singleton<HeaderUIManager> {
  public:
    // Old and new coin count after each change through AddCoin.
    static inline engine::Event<int, int> onCoinChanged;
    bool isShow = false;

    // Configs::Coin += amount (signed) at once, then onCoinChanged. The duration is the counter's
    // animation time and plays no part in the write.
    static void AddCoin(int amount, float duration = 0.5f);
};
