/*
 * Keeps a text in step with the coin balance: it listens for changes only while enabled, and
 * writes the stored balance on enabling to catch up with those it missed.
 */
#include "game/economy/CoinText.h"

#include <string>

#include "engine/task/Task.h"
#include "engine/ui/Text.h"
#include "game/economy/HeaderUIManager.h"
#include "game/foundation/Configs.h"
#include "game/foundation/TGlobal.h"

namespace {
// Takes the Ref by value, so the count depends on the text alone and not on the CoinText that
// began it.
engine::Task<void> CountThenShowBalance(engine::Ref<engine::Text> text, int newValue, int oldValue) {
    if (!text) co_return;
    engine::Task<void> count = TGlobal::RunNumberCount(*text, newValue, oldValue, 0.5f);
    co_await count;
    if (text) text->SetText(std::to_string(static_cast<int>(Configs::Coin)));
}
}  // namespace

void CoinText::Awake() {
    if (!text) text = GetComponent<engine::Text>();
}

void CoinText::OnEnable() {
    // The handler captures a bare this, so OnDisable has to remove it before the component can go
    // away.
    coinHandle = HeaderUIManager::onCoinChanged.Add([this](int o, int n) { OnCoinChanged(o, n); });
    ShowBalance();
}

void CoinText::OnDisable() {
    HeaderUIManager::onCoinChanged.Remove(coinHandle);
}

void CoinText::ShowBalance() {
    if (engine::Text* t = text.Get()) t->SetText(std::to_string(static_cast<int>(Configs::Coin)));
}

void CoinText::OnCoinChanged(int oldValue, int newValue) {
    CountThenShowBalance(text, newValue, oldValue).Forget();
}
