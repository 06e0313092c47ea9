#pragma once
// Puts the offer rows into the shop's template (starter pack, ad removal, bundles, free coins, in that
// order above the coin cards) and registers the offer popups. Called once by the app before any shop opens.
namespace ShopOffersTemplate {
void Register();
}
