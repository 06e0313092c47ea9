#pragma once
// The facts both ad-removal views read off the loaded offer: the product, its price text and the bonus.
#include <functional>
#include <string>

namespace RemoveAdsOffer {
std::string ProductId(bool withCoins);
// The store's price, else the offer's own price text.
std::string PriceText(bool withCoins);
int CoinBonus();
// Starts the purchase; on completion the removal (with the bonus for withCoins) is credited, then
// afterGrant runs when given.
void Buy(bool withCoins, std::function<void()> afterGrant);
}  // namespace RemoveAdsOffer
