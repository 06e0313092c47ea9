/*
 * Reads the pack table whole or not at all: one pack without a product id empties the result.
 */
#include "game/economy/ShopData.h"

std::optional<Shop> ParseShop(std::string_view text) {
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    // Checked by hand, since the defaults macro would read a missing coin_pack as an empty table.
    if (root.is_discarded() || !root.is_object() || !root.value("coin_pack", nlohmann::json()).is_array())
        return std::nullopt;
    try {
        Shop shop = root.get<Shop>();
        for (const CoinPack& pack : shop.coin_pack)
            if (pack.product_id.empty()) return std::nullopt;
        return shop;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;  // a field of the wrong type
    }
}
