/*
 * Fills the cell with a reward's icon and count, then moves, scales and fades it with tweens of
 * 0.25 s. The calls lean on each other's end state: FlyGift leaves the cell transparent and at
 * scale 0.2, and ShowGift puts alpha and scale back to 1, so the same cell can fly again after a
 * ShowGift. Start must have run before a flight, since it records the place FlyGift returns to.
 */
#include "game/events/MenuCrownIconGift.h"

#include "engine/scene/CloneMap.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTweens.h"
#include "game/events/RewardIcons.h"
#include "game/foundation/TGlobal.h"

void MenuCrownIconGift::Start() {
    oldPos = GetTransform().GetLocalPosition();
}

void MenuCrownIconGift::RemapReferences(const engine::CloneMap& map) {
    map.Remap(txtCount);
    map.Remap(iconGift);
    map.Remap(canvasGroup);
}

std::string MenuCrownIconGift::CountText(const std::string& rewardType, int rewardCount,
                                         const std::string& contact) {
    // ("Gold", 50, "") gives "x50"; a contact of "s" turns the same 50 into readable time,
    // whatever the type.
    if (rewardType == "InfinityLifeTime" || contact == "s")
        return TGlobal::ConvertSecondsToReadableTime(rewardCount);
    return "x" + std::to_string(rewardCount);
}

engine::Task<void> MenuCrownIconGift::Init(std::string rewardType, int rewardCount, std::string contact) {
    engine::Ref<MenuCrownIconGift> self(this);
    std::shared_ptr<engine::Sprite> sprite = co_await RewardIcons::GetRewardIconByName(rewardType);
    // The component can be destroyed while the icon loads, so no member is touched before this
    // test.
    if (!self) co_return;
    if (engine::UiImage* icon = iconGift.Get()) {
        icon->SetSprite(std::move(sprite));
        // The size comes from the sprite, so it is set after it.
        icon->SetNativeSize();
    }
    if (engine::Text* text = txtCount.Get()) text->SetText(CountText(rewardType, rewardCount, contact));
}

engine::Task<void> MenuCrownIconGift::ShowGift(bool isAnimation) {
    engine::Transform& t = GetTransform();
    engine::CanvasGroup* group = canvasGroup.Get();
    if (!isAnimation) {
        if (group) group->SetAlpha(1);
        t.SetLocalScale({1, 1, 1});
        co_return;
    }
    if (group) {
        // Fade and scale run side by side for 0.25 s; only the scale is awaited.
        group->SetAlpha(0);
        engine::UiTweens::Fade(*group, 1, 0.25f);
    }
    t.SetLocalScale({0, 0, 0});
    engine::Task<> popped =
        engine::Tweens::Scale(t, 1, 0.25f).SetEase(engine::Ease::OutBack).AwaitCompletion();
    co_await popped;
}

void MenuCrownIconGift::HideGift() {
    if (engine::CanvasGroup* group = canvasGroup.Get()) group->SetAlpha(0);
    GetTransform().SetLocalScale({0, 0, 0});
}

engine::Task<void> MenuCrownIconGift::FlyGift(engine::Vector3 targetPos) {
    engine::Ref<MenuCrownIconGift> self(this);
    engine::Transform& t = GetTransform();
    const engine::Vector3 from = t.GetLocalPosition();
    // From (0, 0) to (100, 0) the path bends through (50, 50).
    engine::Vector3 middle = (from + targetPos) * 0.5f;
    middle.y += 50;
    engine::Tweens::Scale(t, 0.2f, 0.25f);
    engine::Task<> moved = engine::Tweens::LocalPath(t, {from, middle, targetPos}, 0.25f)
                               .SetEase(engine::Ease::OutQuad)
                               .AwaitCompletion();
    co_await moved;
    if (!self) co_return;
    if (engine::CanvasGroup* group = canvasGroup.Get()) group->SetAlpha(0);
    t.SetLocalPosition(oldPos);
}
