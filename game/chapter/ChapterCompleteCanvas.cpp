/*
 * The popup runs as one timed sequence: the picture loads, the reveals follow each other, and at
 * the end the tap area turns interactable, which is what lets a claim through. A claim latches,
 * fades the popup out, hands the rewards to the reward popup and releases this instance. What
 * follows the reward popup's own claim therefore lives in static and free functions that need no
 * popup: the coin record, the finished count and the delayed story advance. The template is built
 * in code, and StoriesManager is given the function that opens it.
 */
#include "game/chapter/ChapterCompleteCanvas.h"

#include <memory>

#include "engine/assets/AssetSystem.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/task/Awaitables.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/chapter/StoryController.h"
#include "game/events/ChessRewardManager.h"
#include "game/foundation/AddressablesManager.h"
#include "game/foundation/PopUpShell.h"
#include "game/foundation/TGlobal.h"
#include "game/foundation/UiManager.h"
#include "game/foundation/UiSprites.h"
#include "game/foundation/UserInfo.h"
#include "game/foundation/ZorvManager.h"
#include "game/level_screens/LevelInfoCanvas.h"
#include "game/services/EventData_SourceSink.h"
#include "game/services/LogEventTracking.h"
#include "game/story/Chapter.h"
#include "game/story/StoriesManager.h"

namespace {

using engine::Tweens;
using engine::Vector3;

// Grows past its size, then settles with a small overshoot: the popup's two reveals.
engine::Task<void> PopIn(engine::Transform& t) {
    engine::Ref<engine::Transform> target(t);
    // Shrunk before it is switched on, so that it does not show at full size before the growth
    // starts.
    t.SetLocalScale({0, 0, 1});
    t.GetGameObject().SetActive(true);
    // Only the growth to 1.2 is awaited. The settling tween is left running, so the task completes
    // after 0.35 s while the motion lasts about 0.7 s. The transform may be destroyed during the
    // wait, hence the Ref tested before the second tween.
    co_await Tweens::Scale(t, 1.2f, 0.35f).AwaitCompletion();
    if (!target) co_return;
    Tweens::Scale(*target, 1.0f, 0.35f).SetEase(engine::Ease::OutBack);
}

// The story moves on once the reward popup has had its moment; not owned by either popup, which are gone
// by then.
engine::Task<void> AdvanceStory() {
    co_await engine::Delay(2000);
    // Looked up after the delay, not before it, since the manager could go away during those 2 s.
    StoriesManager* story = StoriesManager::Instance.Get();
    if (!story) co_return;
    // The index moves on even when no StoryController is there; only the animation depends on one.
    story->AddChapterIndex();
    if (StoryController* scene = StoryController::Instance()) scene->RunNextChapterAnimation().Forget();
}

}  // namespace

// In a cloned popup these Refs must be turned from the source's parts to the copy's own, or the
// copy would animate the wrong objects. A new Ref field for a part of the popup needs its line
// here too.
void ChapterCompleteCanvas::RemapReferences(const engine::CloneMap& map) {
    map.Remap(bg);
    map.Remap(imgCircle);
    map.Remap(CirclePopup);
    map.Remap(banner);
    map.Remap(tapToReward);
    map.Remap(canvasGroup);
}

void ChapterCompleteCanvas::Start() {
    canvasGroup = GetGameObject().GetComponent<engine::CanvasGroup>();
}

// True from the end of the reveal until the first claim. A null tapToReward counts as not
// claimable, which is why ClaimClick can use it without a test of its own.
bool ChapterCompleteCanvas::IsClaimable() const {
    return !isClaim && tapToReward && tapToReward->IsInteractable();
}

// Once the picture is loaded, the waits are 500, 300 and 500 ms and then the 0.5 s fade of the tap
// area, so a tap starts to count 1.8 s later. The popup may be destroyed in any of these waits, so
// self is tested after each.
engine::Task<void> ChapterCompleteCanvas::InitDataAndShow(std::vector<RewardItemData> items) {
    engine::Ref<ChapterCompleteCanvas> self(this);
    rewardItems = std::move(items);
    StoriesManager* story = StoriesManager::Instance.Get();
    if (!story) co_return;
    std::shared_ptr<engine::Sprite> picture =
        co_await Chapter::GetThumbSprite(story->GetCurrentChapter().id, true);
    if (!self) {
        // The popup went away during the load and cannot show the picture, so it is given back
        // here.
        AddressablesManager::ReleaseAsset(picture);
        co_return;
    }
    if (imgCircle) imgCircle->SetSprite(picture);
    if (tapToReward) tapToReward->GetGameObject().SetActive(false);
    if (bg) engine::UiTweens::Fade(*bg, 0.8f, 0.75f);
    co_await engine::Delay(500);
    if (!self) co_return;
    // Neither PopIn is awaited, so the reveals overlap: the banner starts 300 ms after the circle,
    // whose first growth takes 350 ms.
    if (CirclePopup) PopIn(*CirclePopup).Forget();
    co_await engine::Delay(300);
    if (!self) co_return;
    if (banner) {
        PopIn(*banner).Forget();
        // The height is local to bannerHook, the banner's parent, so the drop does not depend on
        // where the circle stands.
        Tweens::LocalMoveY(*banner, -71, 0.55f);
    }
    // Active from here but still transparent and not interactable, so a tap during the next second
    // claims nothing.
    if (tapToReward) tapToReward->GetGameObject().SetActive(true);
    co_await engine::Delay(500);
    if (!self || !tapToReward) co_return;
    co_await engine::UiTweens::Fade(*tapToReward, 1, 0.5f).AwaitCompletion();
    if (!self || !tapToReward) co_return;
    tapToReward->SetInteractable(true);
}

void ChapterCompleteCanvas::ClaimClick() {
    if (!IsClaimable()) return;
    // Set before anything else, so that a second tap during the fade stops at IsClaimable and the
    // rewards are handed over once.
    isClaim = true;
    if (LevelInfoCanvas* level = LevelInfoCanvas::Instance.Get();
        level && level->GetGameObject().IsActiveSelf())
        level->QuickDestroy();
    if (ZorvManager* overlay = ZorvManager::Instance.Get()) overlay->ShowBlockUI();
    tapToReward->SetInteractable(false);
    tapToReward->GetGameObject().SetActive(false);
    engine::Ref<ChapterCompleteCanvas> self(this);
    // Start fetches the group; without one there is nothing to fade, and the hand-over runs at
    // once.
    if (!canvasGroup) {
        ClaimDone();
        return;
    }
    // The callback holds a Ref because the popup may be gone before the fade ends; it then does
    // nothing.
    engine::UiTweens::Fade(*canvasGroup, 0, 0.2f).OnComplete([self] {
        if (self) self->ClaimDone();
    });
}

void ChapterCompleteCanvas::ClaimDone() {
    if (UiManager* ui = UiManager::instance.Get()) {
        // The claim callback gets its own copy and calls a static method, because this instance is
        // released below and the claim comes later.
        std::vector<RewardItemData> rewards = rewardItems;
        ui->ShowDailyCheckinReward<ChessRewardManager>(
              rewardItems, 7, [rewards] { OnRewardClaimed(rewards); }, TrackingPlacement::unknown)
            .Forget();
    } else {
        engine::Log::Write("ChapterCompleteCanvas: no popup loader; the chapter's rewards cannot be shown");
    }
    // Runs in both cases, so the popup does not stay on screen when there is no loader either.
    AddressablesManager::ReleaseInstance(engine::Ref<engine::GameObject>(GetGameObject()));
}

void ChapterCompleteCanvas::OnRewardClaimed(const std::vector<RewardItemData>& rewards) {
    // All the gold goes into one record: entries of 100 and 50 Gold beside 3 of another icon give
    // a single record of 150. Without gold no record is sent.
    int coins = 0;
    for (const RewardItemData& r : rewards)
        if (r.icon == "Gold") coins += r.count;
    if (coins > 0) {
        EventData_SourceSink record;  // level and lives of now
        record.Type = "coin";
        record.Amount = coins;
        record.Placement = TrackingPlacement::story_finish;
        LogEventTracking::TrackEvent_source(record);
    }
    if (ZorvManager* overlay = ZorvManager::Instance.Get()) overlay->ShowBlockUI();
    // Counted here and not in AdvanceStory, which waits 2 s first and would put the write outside
    // the claim's batch.
    UserInfo::StoriesFinished = UserInfo::StoriesFinished + 1;
    AdvanceStory().Forget();
}

// --- the template ------------------------------------------------------------------------------------------

void ChapterCompleteCanvas::RegisterPrefab() {
    engine::AssetSystem* assets = engine::AssetSystem::Current();
    // Without an asset system the method ends before the hand-off at its end is set as well.
    if (!assets) return;
    assets->Catalog().RegisterPrefab(kAddress, [] {
        std::unique_ptr<engine::GameObject> root = PopUpShell::Root("ChapterComplete_Canvas", true);
        root->AddComponent<engine::CanvasGroup>();
        auto& popup = root->AddComponent<ChapterCompleteCanvas>();
        engine::Transform& t = root->GetTransform();

        engine::RectTransform& back = PopUpShell::Rect("bg", t, {0, 0}, {0, 0});
        // Anchors in opposite corners with a zero size stretch the rect over its whole parent,
        // whatever the screen size; the tap area is laid out the same way.
        back.SetAnchors({0, 0}, {1, 1});
        auto& dim = back.GetGameObject().AddComponent<engine::UiImage>();
        // Alpha starts at 0, and InitDataAndShow fades it to 0.8.
        dim.SetColor(engine::Color(0.05f, 0.02f, 0.12f, 0));
        popup.bg = dim;

        engine::RectTransform& circle = PopUpShell::Rect("CirclePopup", t, {0, 120}, {860, 860});
        UiSprites::Apply(circle.GetGameObject().AddComponent<engine::UiImage>(), UiSprites::Panel);
        engine::RectTransform& picture =
            PopUpShell::Rect("imgCircle", circle.GetTransform(), {0, 0}, {780, 780});
        popup.imgCircle = picture.GetGameObject().AddComponent<engine::UiImage>();
        popup.imgCircle->SetPreserveAspect(true);
        popup.imgCircle->SetRaycastTarget(false);
        circle.GetGameObject().SetActive(false);
        popup.CirclePopup = circle.GetTransform();

        // The banner hangs from the frame's lower edge and drops below it as it settles.
        engine::RectTransform& hook =
            PopUpShell::Rect("bannerHook", circle.GetTransform(), {0, -430}, {0, 0});
        engine::UiImage& ribbon =
            PopUpShell::Image("banner", hook.GetTransform(), UiSprites::Ribbon, {0, 0}, {900, 170});
        PopUpShell::Label("TxtTitle", ribbon.GetTransform(),
                          TGlobal::GetLocalizedString("Zorv", "chapter_complete"), {0, 12}, {760, 100}, 66);
        // Stays off until PopIn switches it on, like the circle.
        ribbon.GetGameObject().SetActive(false);
        popup.banner = ribbon.GetTransform();

        // Added after the other parts, so it lies over them and receives taps anywhere on the
        // popup.
        engine::RectTransform& tap = PopUpShell::Rect("tapToReward", t, {0, 0}, {0, 0});
        tap.SetAnchors({0, 0}, {1, 1});
        auto& catcher = tap.GetGameObject().AddComponent<engine::UiImage>();
        // Nothing is drawn, but the image still gives the Button a surface to be tapped on.
        catcher.SetColor(engine::Color::Clear());
        auto& group = tap.GetGameObject().AddComponent<engine::CanvasGroup>();
        // The two are raised apart at the end of the reveal: the alpha by the fade, then the
        // interactable flag that IsClaimable reads.
        group.SetAlpha(0);
        group.SetInteractable(false);
        PopUpShell::Label("TxtTap", tap.GetTransform(), TGlobal::GetLocalizedString("Zorv", "tap_to_claim"),
                          {0, -640}, {900, 110}, 60);
        engine::Ref<ChapterCompleteCanvas> self(popup);
        (void)tap.GetGameObject().AddComponent<engine::Button>().OnClick().Add([self] {
            if (self) self->ClaimClick();
        });
        popup.tapToReward = group;
        return root;
    });
    StoriesManager::screens.showChapterComplete =
        [](std::vector<RewardItemData> rewards) -> engine::Task<void> {
        UiManager* ui = UiManager::instance.Get();
        // This lambda is not a coroutine, so the exception reaches the caller at the call itself,
        // before there is a task to await.
        if (!ui) throw std::runtime_error("ChapterCompleteCanvas: no popup loader");
        return ui->ShowChapterComplete<ChapterCompleteCanvas>(std::move(rewards));
    };
}
