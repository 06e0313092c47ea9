/*
 * Start launches the skeleton load without waiting for it, and a load that ends with a usable
 * skeleton goes on, where the door knocks, to choose a loop by level index. The coroutines that
 * touch members after a wait hold a Ref to their own object and test it on waking, since the
 * object may be destroyed meanwhile.
 */
#include "game/chapter/BackGroundController.h"

#include "engine/task/Awaitables.h"
#include "game/chapter/detail/SkeletonLoad.h"
#include "game/chapter/detail/SkeletonPlayOnce.h"
#include "game/foundation/AddressablesManager.h"
#include "game/foundation/Configs.h"

void BackGroundController::Awake() {
    if (!instance) instance = this;
}

void BackGroundController::Start() {
    LoadSkeleton().Forget();
}

// A skeleton that cannot load leaves the scene without its background animations; the deliveries go on.
engine::Task<void> BackGroundController::LoadSkeleton() {
    engine::Ref<BackGroundController> self(this);
    std::shared_ptr<engine::SkeletonData> data =
        co_await chapter_detail::LoadSkeletonData(characterSkeleton, skeletonAddress);
    if (!self) {
        // With the object gone, nothing is left to hold the asset, so it is given back here.
        AddressablesManager::ReleaseAsset(data);
        co_return;
    }
    // Null data does not end the method; the component itself is asked below whether it has a
    // skeleton.
    if (data) skeletonData.Keep(std::move(data));
    if (!knockTheDoor) co_return;
    if (characterSkeleton && !characterSkeleton->GetSkeleton()) co_return;  // not loaded: no door to knock
    CheckBackGroundState();
}

engine::Task<void> BackGroundController::ShowToolAnimationAsync(std::string animationName) {
    co_await chapter_detail::PlayOnce(characterSkeleton, std::move(animationName));
}

void BackGroundController::PlaySingleAnimation(const std::string& anim) {
    engine::SkeletonAnimation* skeleton = characterSkeleton.Get();
    if (engine::AnimationState* state = skeleton ? skeleton->GetState() : nullptr)
        state->SetAnimation(0, anim, false);
}

void BackGroundController::CheckBackGroundState() {
    const int level = Configs::LevelIndex;
    // The higher bound comes first, because 20 also passes the test for 12: index 20 gets the
    // scare loop, 19 the plain one, 11 none.
    if (level >= 20)
        KnockLoop(true).Forget();
    else if (level >= 12)
        KnockLoop(false).Forget();
}

engine::Task<void> BackGroundController::KnockLoop(bool scare) {
    engine::Ref<BackGroundController> self(this);
    for (;;) {
        co_await engine::Delay(1000);
        if (!self) co_return;
        PlaySingleAnimation(kKnockAnimation);
        if (scare) {
            co_await engine::Delay(250);
            if (!self) co_return;
            onKnockTheDoor.Invoke();
        }
        // Seconds become milliseconds: 15 gives 15000, so with the first wait a plain round lasts
        // 16 s, and a scare round 16.25 s.
        co_await engine::Delay(static_cast<int>(time * 1000));
        if (!self) co_return;
    }
}
