/*
 * Loads the chest skeleton once the widget starts, then drives its animations and the tweens of
 * the container around it. The container carries the hop, the move and the scale while the
 * skeleton plays inside it, so either may be missing without stopping the other. ShowBoxChest
 * leaves the chest open, enlarged and on the "Vfx" layer; ResetIcon is what brings back its layer,
 * place and size. The coroutines keep a Ref to the object and test it before they touch members
 * again after a wait.
 */
#include "game/events/ChestRewardController.h"

#include <exception>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/task/Awaitables.h"
#include "engine/tween/Tweens.h"
#include "game/foundation/AddressablesManager.h"
#include "game/foundation/SoundController.h"

void ChestRewardController::RemapReferences(const engine::CloneMap& map) {
    map.Remap(iconContainer);
    map.Remap(boxChest);
    map.Remap(chestCanvas);
}

void ChestRewardController::Start() {
    LoadChest().Forget();
}

// A chest that cannot be loaded leaves an empty widget; the chest's count and claim work without it.
engine::Task<void> ChestRewardController::LoadChest() {
    engine::Ref<ChestRewardController> self(this);
    std::shared_ptr<engine::SkeletonData> data;
    try {
        data = co_await AddressablesManager::Load<engine::SkeletonData>(kSkeleton);
    } catch (const std::exception&) {
        co_return;  // logged by the loader
    }
    // The widget can go away during the load. The asset is then given back here, because
    // skeletonData has not taken it over yet.
    if (!self || !boxChest) {
        AddressablesManager::ReleaseAsset(data);
        co_return;
    }
    boxChest->SetSkeletonData(data);
    // The move is the last use of data, so the graphic has to receive it first.
    skeletonData.Keep(std::move(data));
    if (engine::Skeleton* skeleton = boxChest->GetSkeleton()) skeleton->SetSkin(skin);
    SetChestAnim("idle", 1, true);
}

void ChestRewardController::SetChestAnim(const std::string& name, float speed, bool isloop,
                                         std::function<void()> action) {
    engine::AnimationState* state = boxChest ? boxChest->GetState() : nullptr;
    // Without a loaded skeleton nothing would ever complete, so the action runs at once and
    // whatever hangs on it goes on.
    if (!state) {
        if (action) action();
        return;
    }
    std::shared_ptr<engine::TrackEntry> entry = state->SetAnimation(0, name, isloop);
    if (!entry) return;
    entry->timeScale = speed;
    if (action) entry->onComplete = [action](engine::TrackEntry&) { action(); };
}

void ChestRewardController::JumpStarChest(bool isKillTween) {
    engine::Transform* container = iconContainer.Get();
    if (!container) return;
    // Ends tweens still running on the container, which could otherwise pull at the same y as the
    // hop.
    if (isKillTween) engine::Tweens::Kill(*container);
    engine::Ref<engine::Transform> target(container);
    engine::Tweens::LocalMoveY(*container, 10, 0.2f).OnComplete([target] {
        if (target) engine::Tweens::LocalMoveY(*target, 0, 0.2f).SetEase(engine::Ease::OutBack);
    });
}

engine::Task<void> ChestRewardController::ShowBoxChest(std::function<void()> onShowChestReward) {
    engine::Ref<ChestRewardController> self(this);
    engine::Transform* container = iconContainer.Get();
    // No container means nothing to animate, but the rewards still have to come out.
    if (!container) {
        if (onShowChestReward) onShowChestReward();
        co_return;
    }
    engine::Ref<engine::Transform> box(container);
    if (SoundController* sound = SoundController::instance.Get())
        sound->LoadAddressableSFX(SfxClip::sfx_chest_filled_up_chest_opening).Forget();
    if (engine::Canvas* canvas = chestCanvas.Get()) canvas->SetSortingLayerName("Vfx");
    container->SetLocalScale({1, 1, 1});
    SetChestAnim("shake", 1, true);
    engine::Task<> grow =
        engine::Tweens::Scale(*container, 1.5f, 0.35f).SetEase(engine::Ease::InBack, 3).AwaitCompletion();
    co_await grow;
    if (!self || !box) co_return;
    // The overlay's root sits at the screen's centre; its scale turns canvas units into pixels.
    engine::Transform& root = box->Root();
    const engine::Vector3 centre = root.GetPosition();
    const float unit = root.GetLossyScale().y;
    // Scale, x and y each take one second and start together, so waiting for the rise alone covers
    // all three.
    engine::Tweens::Scale(*box, openedScale, 1).SetEase(engine::Ease::InOutQuad);
    engine::Tweens::MoveX(*box, centre.x, 1).SetEase(engine::Ease::InOutQuad);
    // Overshoots by 40 canvas units, which the settle step takes back. With openedOffsetY -430,
    // unit 0.5 and centre.y 960, the rise ends at 960 - 195 = 765 and the settle at 960 - 215 =
    // 745.
    engine::Task<> rise = engine::Tweens::MoveY(*box, centre.y + (openedOffsetY + 40) * unit, 1)
                              .SetEase(engine::Ease::OutBack)
                              .AwaitCompletion();
    co_await rise;
    if (!self || !box) co_return;
    engine::Task<> settle = engine::Tweens::MoveY(*box, centre.y + openedOffsetY * unit, 0.25f)
                                .SetEase(engine::Ease::Linear)
                                .AwaitCompletion();
    co_await settle;
    if (!self) co_return;
    SetChestAnim("open", 1, false);
    // Queued behind "open", so the loop begins when the lid animation ends; the callback below
    // does not wait for that.
    if (engine::AnimationState* state = boxChest ? boxChest->GetState() : nullptr)
        state->AddAnimation(0, "opened", true);
    if (onShowChestReward) onShowChestReward();
}

engine::Task<void> ChestRewardController::ResetIcon() {
    engine::Ref<ChestRewardController> self(this);
    SetChestAnim("reset", 2, false, [self] {
        if (self) self->SetChestAnim("idle", 1, true);
    });
    if (engine::Canvas* canvas = chestCanvas.Get()) canvas->SetSortingLayerName("UI");
    engine::Transform* container = iconContainer.Get();
    if (!container) co_return;
    // Tweens left from the opening would overwrite the position and scale set next.
    engine::Tweens::Kill(*container);
    container->SetLocalPosition({0, 0, 0});
    container->SetLocalScale({0, 0, 0});
    // The hop changes only y and the growth only scale, so the two can run side by side.
    JumpStarChest(false);
    engine::Task<> back =
        engine::Tweens::Scale(*container, 1, 0.65f).SetEase(engine::Ease::OutBack).AwaitCompletion();
    co_await back;
}
