#pragma once
// The coin-pack table as the data file and the remote "shop_data" carry it. A key that is missing keeps the
// field's default.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/foundation/ZqLanguage.h"

struct CoinPack {
    std::string id;  // also the analytics package id
    ZqLanguage name;
    int value = 0;       // coins granted
    float price = 0.f;   // US dollars: the fallback price text and the analytics value
    int life_bonus = 0;  // seconds of limitless lives; 0 or less grants none
    std::string product_id;
};

struct Shop {
    std::vector<CoinPack> coin_pack;  // in display order
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(CoinPack, id, name, value, price, life_bonus, product_id)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Shop, coin_pack)

// Empty when the text does not read as a table of packs, each with a product id.
std::optional<Shop> ParseShop(std::string_view text);
