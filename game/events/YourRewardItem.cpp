/*
 * Fills a reward cell from plain values and runs its claim. Init stores the values, resolves the
 * type name and loads the icon; Claim plays the Gold animation if there is one and then hands over
 * to the base class for the credit. Claim works from local copies and tests its own reference
 * after the waits, so the reward is paid even if the cell is destroyed on the way. Build assembles
 * the objects that these methods use.
 */
#include "game/events/YourRewardItem.h"

#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/FlyCoin.h"
#include "game/economy/HeaderUIManager.h"
#include "game/foundation/FlyObject.h"
#include "game/foundation/PopUpShell.h"
#include "game/foundation/RewardManager.h"
#include "game/foundation/TGlobal.h"
#include "game/foundation/UiSprites.h"

void YourRewardItem::RemapReferences(const engine::CloneMap& map) {
    map.Remap(imgIcon);
    map.Remap(canvasGroup);
    map.Remap(txtCount);
}

engine::Task<void> YourRewardItem::Init(int _index, std::string _rewardType, int _rewardCount,
                                        std::string _contact) {
    engine::Ref<YourRewardItem> self(this);
    index = _index;
    rewardCount = _rewardCount;
    contact = std::move(_contact);
    // Cleared before the search, so a reused cell does not keep its former type when the new name
    // is not found.
    rewardType = RewardType::None;
    bool known = false;
    for (const auto& member : EnumMembers(RewardType{}))
        if (member.name == _rewardType) {
            rewardType = member.value;
            known = true;
        }
    if (!known) throw std::invalid_argument("Requested value '" + _rewardType + "' was not found.");
    // Set before the icon is awaited, so the count is readable while the picture loads.
    if (engine::Text* count = txtCount.Get()) TGlobal::TextToReward(*count, rewardType, rewardCount, contact);
    if (!imgIcon) co_return;
    auto icon = co_await RewardManager::GetRewardIconByName(_rewardType);
    // The cell or its image may have gone during the load. The order matters: imgIcon is read
    // through this, so self is tested first.
    if (!self || !imgIcon) co_return;
    imgIcon->SetSprite(std::move(icon));
    imgIcon->SetNativeSize();
}

void YourRewardItem::PassiveReceive() {
    RewardItemBase::PassiveReceive(rewardType, rewardCount, contact);
}

engine::Task<void> YourRewardItem::Claim() {
    engine::Ref<YourRewardItem> self(this);
    // Copied now, since the members cannot be read once the cell is destroyed during an animation.
    const RewardType type = rewardType;
    const int count = rewardCount;
    const std::string seconds = contact;
    const int step = index;
    HeaderUIManager* header = HeaderUIManager::Instance();
    // Needs the header, its coin flight and its coin pack; if one is missing, the menu gift is
    // credited without a flight.
    const bool coinFlight = header && header->flyCoin && header->coinPack;
    if (type == RewardType::Gold && isMenuCrownIconGift) {
        GetGameObject().SetActive(false);
        if (coinFlight) {
            engine::Task<> coins =
                header->flyCoin->FlyToTarget(GetTransform(), *header->coinPack, count, 0.8f);
            co_await coins;
        }
    } else if (type == RewardType::Gold) {
        if (txtCount) txtCount->GetGameObject().SetActive(false);
        engine::Task<> swell = engine::Tweens::Scale(GetTransform(), 1.35f, 0.15f).AwaitCompletion();
        co_await swell;
        if (self) {
            // The icon swells to 1.35 and then drops to 0.35 before the coins leave it.
            engine::Task<> shrink =
                engine::Tweens::Scale(self->GetTransform(), 0.35f, 0.15f).AwaitCompletion();
            co_await shrink;
        }
        // Fetched again because two tweens of 0.15 s have passed since the first lookup and the
        // header may have changed or gone.
        header = HeaderUIManager::Instance();
        if (self && self->imgIcon && header && header->flyCoin && header->coinPack) {
            self->imgIcon->GetGameObject().SetActive(false);
            engine::Task<> coins =
                header->flyCoin->FlyToTarget(self->imgIcon->GetTransform(), *header->coinPack, count, 0.8f);
            co_await coins;
        }
    }
    // Captures only the step number, so it can run after the cell is destroyed. A step of -1
    // writes nothing.
    auto claimed = [step] {
        if (step != -1) engine::Prefs::SetInt(std::string(RewardManager::NODE_KEY) + std::to_string(step), 1);
    };
    // A live cell goes through RewardAction, which flies what is not Gold; a destroyed one is
    // credited directly. Both routes pass the same record, so reward and step mark stay together.
    if (self) {
        engine::Task<> grant = self->RewardAction(type, count, seconds, claimed);
        co_await grant;
    } else {
        CreditWithRecord(type, count, seconds, claimed);
    }
}

// Returns the cell active; a caller that wants it hidden until filled deactivates it, as the
// reward popup's builder does.
YourRewardItem& YourRewardItem::Build(engine::Transform& parent) {
    engine::RectTransform& rect = PopUpShell::Rect("YourRewardItem", parent, {0, 0}, {200, 200});
    engine::GameObject& g = rect.GetGameObject();
    auto& cell = g.AddComponent<YourRewardItem>();
    // Set before the item is first enabled, or it hides itself as a pop-in item would.
    g.SetActive(false);
    g.AddComponent<FlyObject>().useFlyFuncOnly = true;
    g.SetActive(true);
    cell.canvasGroup = g.AddComponent<engine::CanvasGroup>();
    PopUpShell::Image("Back", rect.GetTransform(), UiSprites::PanelInner, {0, 0}, {200, 200});
    cell.imgIcon = PopUpShell::Image("imgIcon", rect.GetTransform(), UiSprites::Coin, {0, 14}, {128, 128});
    cell.txtCount = PopUpShell::Label("txtCount", rect.GetTransform(), "", {0, -70}, {240, 70}, 54);
    return cell;
}
