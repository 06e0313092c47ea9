/*
 * Turns a reward's type and amount into the picture and text of one cell. Build makes the cell
 * with a placeholder coin and an empty label, and Init fills it in later, so a card can be laid
 * out before its rewards are known.
 */
#include "game/economy/offers/OfferRewardCell.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/foundation/PopUpShell.h"
#include "game/foundation/TGlobal.h"

namespace {

const UiSprite& IconOf(std::string_view type) {
    if (type == "Boost_Magnet") return UiSprites::Magnet;
    if (type == "Boost_Undo") return UiSprites::Undo;
    if (type == "Boost_Freeze") return UiSprites::Freeze;
    if (type == "Boost_Fan") return UiSprites::Fan;
    if (type == "Boost_Airplane") return UiSprites::Bomb;
    if (type == "Boost_MegaClock") return UiSprites::MegaClock;
    if (type == "Life" || type == "InfinityLifeTime") return UiSprites::Heart;
    // A type not listed above also gets the coin, so a new reward type needs its own line here.
    return UiSprites::Coin;
}

}  // namespace

std::string OfferRewardCell::AmountText(const TypeAmountReward& reward) {
    // "Life" shares the heart icon but is counted, so an amount of 3 reads "x3"; only this type's
    // amount is formatted as a time.
    if (reward.type == "InfinityLifeTime")
        return TGlobal::ConvertTimeToString(static_cast<float>(reward.amount));
    return "x" + std::to_string(reward.amount);
}

void OfferRewardCell::Init(const TypeAmountReward& reward) {
    if (icon) UiSprites::Apply(*icon, IconOf(reward.type));
    if (txtCount) txtCount->SetText(AmountText(reward));
}

OfferRewardCell& OfferRewardCell::Build(engine::Transform& parent, float x, float y, float size) {
    engine::RectTransform& rect = PopUpShell::Rect("RewardItem", parent, {x, y}, {size, size});
    auto& cell = rect.GetGameObject().AddComponent<OfferRewardCell>();
    cell.icon =
        PopUpShell::Image("Icon", rect.GetTransform(), UiSprites::Coin, {0, 8}, {size * 0.8f, size * 0.8f});
    cell.txtCount = PopUpShell::Label("TxtCount", rect.GetTransform(), "", {0, -size * 0.42f},
                                      {size * 1.3f, 44}, 38, {0.45f, 0.24f, 0.12f});
    return cell;
}
