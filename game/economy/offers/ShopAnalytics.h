#pragma once
// Hooks the coin cards' analytics into the shop: "shop_buy" and "shop_buy_success" with the card's pack,
// and the coins' "source" event placed by why the shop was opened. Called once by the app.
namespace ShopAnalytics {
void Install();
}
