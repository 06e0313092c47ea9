#pragma once
// The records of the store's offer files: the bundles, the ad-removal offers and the starter pack, as
// "bundle_package.json", "remove_ad.json" and "starter_pack.json" (and the remote texts that replace the
// last two) carry them. A key that is missing keeps the field's default.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/foundation/RewardType.h"
#include "game/foundation/ZqLanguage.h"

struct TypeAmountReward {
    std::string type;  // a RewardType name
    int amount = 0;    // count, or seconds for the timed types
};

struct Bundle {
    std::string bundle_type;  // the key a card finds its bundle by
    std::string package_id;
    std::string price_text;  // shown when the store gives no price
    ZqLanguage bundle_name;
    std::vector<TypeAmountReward> rewards;  // in display order
};

struct BundlePackageData {
    std::vector<Bundle> bundles;  // in file order
    // The first bundle of exactly that type, or null.
    const Bundle* GetBundleByType(std::string_view type) const;
    const Bundle* FindByPackage(std::string_view packageId) const;
};

struct NormalRemoveAds {
    std::string package_id;
    std::string price_text;
    std::string description;
};

struct DoublePackRemoveAds {
    std::string package_id;
    std::string price_text;
    std::string description;
    int coin_bonus = 0;
};

struct RemoveAdsData {
    NormalRemoveAds normal_remove_ads;
    DoublePackRemoveAds double_pack_remove_ads;
    bool IsRemovalProduct(std::string_view productId) const;
};

struct StarterPackData {
    std::string package_id;  // empty: no starter-pack product
    std::string price_text;
    int total_time = 0;  // seconds from the offer's start
    std::vector<TypeAmountReward> rewards;
    // The first reward of that type, or null.
    const TypeAmountReward* GetRewardCount(RewardType type) const;
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(TypeAmountReward, type, amount)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Bundle, bundle_type, package_id, price_text, bundle_name,
                                                rewards)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(BundlePackageData, bundles)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(NormalRemoveAds, package_id, price_text, description)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(DoublePackRemoveAds, package_id, price_text, description,
                                                coin_bonus)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(RemoveAdsData, normal_remove_ads, double_pack_remove_ads)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(StarterPackData, package_id, price_text, total_time, rewards)

// Each is empty, with the reason in why, when the text is not JSON of the record's form or a value would
// break the offer: a reward of an unknown type or a negative amount, a product without its id, a negative
// duration or bonus.
std::optional<BundlePackageData> ParseBundlePackage(std::string_view text, std::string& why);
std::optional<RemoveAdsData> ParseRemoveAds(std::string_view text, std::string& why);
std::optional<StarterPackData> ParseStarterPack(std::string_view text, std::string& why);

// The number in a price text such as "$2.99", which the desktop store turns back into its own price text;
// 0 when there is none.
double PriceOfText(std::string_view priceText);
