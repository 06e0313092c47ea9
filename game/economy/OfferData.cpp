/*
 * Turns the offer texts into checked records and answers lookups on them. Each of the three parse
 * functions hands its own check to the shared Parse, so a caller gets either a record that passed
 * or nothing and a reason in `why`. The lookups scan in order, return the first match and null
 * when there is none.
 */
#include "game/economy/OfferData.h"

#include <charconv>
#include <stdexcept>

namespace {

bool IsRewardTypeName(std::string_view name) {
    // The None member is refused although it is in the enumeration, so a reward has to name
    // something that can be given.
    for (const auto& m : EnumMembers(RewardType{}))
        if (m.name == name && m.value != RewardType::None) return true;
    return false;
}

void CheckRewards(const std::vector<TypeAmountReward>& rewards) {
    for (const TypeAmountReward& r : rewards) {
        if (!IsRewardTypeName(r.type)) throw std::invalid_argument("unknown reward type '" + r.type + "'");
        if (r.amount < 0) throw std::invalid_argument("negative amount of " + r.type);
    }
}

template <typename Record, typename Check>
std::optional<Record> Parse(std::string_view text, std::string& why, Check check) {
    // The false makes malformed text come back as a discarded value instead of an exception; the
    // try block below is for conversion and checks.
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        why = "not a JSON object";
        return std::nullopt;
    }
    try {
        Record record = root.get<Record>();
        check(record);
        return record;
    } catch (const std::exception& e) {  // a field of the wrong type, or a check
        why = e.what();
        return std::nullopt;
    }
}

void RequireId(const std::string& id, const char* what) {
    if (id.empty()) throw std::invalid_argument(std::string(what) + " has no package_id");
}

}  // namespace

const Bundle* BundlePackageData::GetBundleByType(std::string_view type) const {
    // The pointer leads into the bundles vector, so it holds only as long as that vector is not
    // changed or destroyed.
    for (const Bundle& b : bundles)
        if (b.bundle_type == type) return &b;
    return nullptr;
}

const Bundle* BundlePackageData::FindByPackage(std::string_view packageId) const {
    for (const Bundle& b : bundles)
        if (b.package_id == packageId) return &b;
    return nullptr;
}

bool RemoveAdsData::IsRemovalProduct(std::string_view productId) const {
    // Without the test for empty, an empty id would match a record whose own ids are empty.
    return !productId.empty() &&
           (productId == normal_remove_ads.package_id || productId == double_pack_remove_ads.package_id);
}

const TypeAmountReward* StarterPackData::GetRewardCount(RewardType type) const {
    const std::string_view name = EnumName(type);
    for (const TypeAmountReward& r : rewards)
        if (r.type == name) return &r;
    return nullptr;
}

std::optional<BundlePackageData> ParseBundlePackage(std::string_view text, std::string& why) {
    return Parse<BundlePackageData>(text, why, [](const BundlePackageData& data) {
        for (const Bundle& b : data.bundles) {
            // The joined label is a temporary that lives until the call ends, long enough for
            // RequireId to copy it into its message.
            RequireId(b.package_id, ("bundle '" + b.bundle_type + "'").c_str());
            CheckRewards(b.rewards);
        }
    });
}

std::optional<RemoveAdsData> ParseRemoveAds(std::string_view text, std::string& why) {
    return Parse<RemoveAdsData>(text, why, [](const RemoveAdsData& data) {
        RequireId(data.normal_remove_ads.package_id, "normal_remove_ads");
        RequireId(data.double_pack_remove_ads.package_id, "double_pack_remove_ads");
        if (data.double_pack_remove_ads.coin_bonus < 0) throw std::invalid_argument("negative coin_bonus");
    });
}

std::optional<StarterPackData> ParseStarterPack(std::string_view text, std::string& why) {
    return Parse<StarterPackData>(text, why, [](const StarterPackData& data) {
        if (data.total_time < 0) throw std::invalid_argument("negative total_time");
        CheckRewards(data.rewards);
    });
}

double PriceOfText(std::string_view priceText) {
    const std::size_t start = priceText.find_first_of("0123456789");
    if (start == std::string_view::npos) return 0.0;
    double value = 0.0;
    // Reading starts at the first digit and stops at the first character that does not fit, so
    // "$4.99" gives 4.99. from_chars takes a point as the decimal mark whatever the locale.
    std::from_chars(priceText.data() + start, priceText.data() + priceText.size(), value);
    return value;
}
