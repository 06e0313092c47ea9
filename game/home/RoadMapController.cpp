/*
 * Lays out the row of level nodes on the home screen and carries a won level forward.
 * UpdateRoadMap runs the sequence in order: quest item delivery, chapter outro, the UI's return,
 * then the node slide, during which Advance saves the new level index and pays the rewards. The
 * earlier steps read the index of the level just won, so nothing may advance it before them. Build
 * has to come before any layout, because ShowLevelRoadMap and PlayButton index the nodes it
 * creates.
 */
#include "game/home/RoadMapController.h"

#include <exception>
#include <memory>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/task/Awaitables.h"
#include "engine/task/OperationCanceledException.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/cinema/CinematicManager.h"
#include "game/economy/FreeGiftManager.h"
#include "game/events/LevelRaceManager.h"
#include "game/events/RewardGrant.h"
#include "game/foundation/Configs.h"
#include "game/foundation/SoundController.h"
#include "game/foundation/UiManager.h"
#include "game/foundation/ZorvManager.h"
#include "game/gameplay/LevelsManager.h"
#include "game/home/QuestItemDelivery.h"
#include "game/home/RoadMapNodeDisplay.h"
#include "game/home/StoryMaskController.h"
#include "game/story/StoriesManager.h"

// Spreads the nodes evenly around centerIndex, whose offset is 0; its neighbours sit one
// kNodeSpacing away on either side.
void RoadMapController::Build(engine::Transform& road, const std::function<void()>& onPlay) {
    for (int i = 0; i < kNodeCount; ++i)
        roadMapNodeDisplay.emplace_back(&RoadMapNodeDisplay::Create(
            road, "node" + std::to_string(i),
            (static_cast<float>(i) - static_cast<float>(centerIndex)) * kNodeSpacing, onPlay));
    playNode = centerIndex;
}

void RoadMapController::Start() {
    LayOutWhenLevelsAreIn().Forget();
}

engine::Task<void> RoadMapController::LayOutWhenLevelsAreIn() {
    engine::Ref<RoadMapController> self(this);
    // An absent manager counts as ready, otherwise the wait would not end and the road would stay
    // empty.
    co_await engine::WaitUntil([] {
        LevelsManager* levels = LevelsManager::Instance();
        return !levels || levels->IsWindowLoaded();
    });
    if (!self) co_return;
    Configs::CanShowRequieLevel = false;
    ShowLevelRoadMap();
}

// A snapshot for LayoutRoadMap: the numbers are copied now, while the two lookups fetch the
// manager at each call and answer false without one.
RoadMapFacts RoadMapController::Facts() const {
    RoadMapFacts facts;
    facts.levelIndex = Configs::LevelIndex;
    facts.totalLevel = Configs::TotalLevel;
    facts.isNextLevel = Configs::IsNextLevel;
    facts.hasReward = [](int i) {
        LevelsManager* levels = LevelsManager::Instance();
        return levels && levels->IsLevelHasReward(i);
    };
    facts.isHard = [](int i) {
        LevelsManager* levels = LevelsManager::Instance();
        return levels && levels->IsHardLevel(i);
    };
    return facts;
}

void RoadMapController::ShowLevelRoadMap() {
    const RoadMapFacts facts = Facts();
    const std::vector<NodeLook> looks = LayoutRoadMap(kNodeCount, centerIndex, facts);
    // Node i stands for level index levelIndex + i - centerIndex. With centerIndex 3 and level
    // index 10, node 0 gets 7 and the centre gets 10.
    for (int i = 0; i < kNodeCount; ++i)
        roadMapNodeDisplay[static_cast<std::size_t>(i)]->Show(looks[static_cast<std::size_t>(i)],
                                                              facts.levelIndex + i - centerIndex);
    playNode = centerIndex;
    IsLaidOut = true;
}

// Follows playNode, which moves from the centre to node 4 during the slide, so ask again after an
// advance instead of keeping the pointer.
engine::Button* RoadMapController::PlayButton() const {
    const auto& node = roadMapNodeDisplay[static_cast<std::size_t>(playNode)];
    return node ? node->button.Get() : nullptr;
}

engine::Task<void> RoadMapController::ShowUI() {
    engine::Ref<RoadMapController> self(this);
    if (StoryMaskController* mask = StoryMaskController::instance.Get()) {
        co_await mask->HideMask();
        if (!self) co_return;
    }
    co_await engine::Delay(100);
    if (!self) co_return;
    if (ZorvManager* overlay = ZorvManager::Instance.Get()) overlay->onShowAllUI.Invoke();
}

engine::Task<void> RoadMapController::UpdateRoadMap() {
    engine::Ref<RoadMapController> self(this);
    const int won = Configs::LevelIndex;
    LevelsManager* levels = LevelsManager::Instance();
    const std::vector<RewardItemData>* rewards = levels ? levels->GetRewardOfLevel(won) : nullptr;
    std::optional<std::string> item;
    try {
        if (levels) item = levels->GetItemRewardOfLevel(won);
    } catch (const std::exception& e) {
        engine::Log::Format("RoadMapController: no quest item: {}", e.what());
    }
    if (item && item->empty()) item.reset();
    // The chest reward popup is not in the game yet; the level's rewards are credited with the advance
    // itself.
    if (rewards && (!rewards->empty() || item)) {
        co_await DeliverQuestItem(item);
        if (!self) co_return;
        co_await OutroCheck();
        if (!self) co_return;
    }
    co_await ShowUI();
    if (!self) co_return;
    // Not awaited: this task can complete while the nodes still move. IsLevelUpdateHandled reports
    // the end of the advance.
    RunNodeAnimated().Forget();
}

engine::Task<void> RoadMapController::DeliverQuestItem(std::optional<std::string> item) {
    engine::Ref<QuestItemDelivery> delivery = questItemDelivery;
    if (!item || !delivery) co_return;
    try {
        co_await delivery->RewardItemDressActive(*item);
    } catch (const engine::OperationCanceledException&) {
        throw;
    } catch (const std::exception& e) {
        // The item is earned by the advance that follows, whatever its flight did.
        engine::Log::Format("RoadMapController: the quest item delivery failed: {}", e.what());
        // The delivery lowers the flag when it starts, so a failure halfway would leave the wait
        // below hanging.
        if (delivery) delivery->isFinishRewardConverstation = true;
    }
    auto finished = [delivery] { return !delivery || delivery->isFinishRewardConverstation; };
    co_await engine::WaitUntil(finished);
}

namespace {

ChapterTransitionType OutroType() {
    StoriesManager* story = StoriesManager::Instance.Get();
    if (!story || story->chapters.empty()) return ChapterTransitionType::None;
    return story->GetCurrentChapter().outro.chapterTransitionType;
}

}  // namespace

engine::Task<void> RoadMapController::OutroCheck() {
    engine::Ref<RoadMapController> self(this);
    StoriesManager* story = StoriesManager::Instance.Get();
    CinematicManager* cinema = CinematicManager::Instance();
    // The outro belongs to the end of a chapter: a quest still to come, no chapters or no
    // cinematic manager ends the check at once.
    if (!story || story->chapters.empty() || story->GetCurrentChapter().GetNextQuest() || !cinema) co_return;
    const bool ok = co_await cinema->CinematicCheck(OutroType());
    if (!self) co_return;
    co_await engine::Delay(100);
    if (!self || !ok) co_return;
    co_await engine::Delay(550);
    if (!self) co_return;
    // The black scene went up with the check; the outro's own scene is ready under it.
    if (CinematicManager* still = CinematicManager::Instance()) still->HideBlackScene();
    // Shared, because the callback can still fire after this coroutine has given up waiting and
    // its frame is gone.
    auto done = std::make_shared<bool>(false);
    ShowOutro([done] { *done = true; });
    // A named predicate: g++ 12 destroys a temporary of a co_await expression twice.
    auto ended = [self, done] { return !self || *done; };
    co_await engine::WaitUntil(ended);
}

// Without a manager the callback runs at once, so OutroCheck is not left waiting. After a
// cinematic, loading of the home music is started before the callback.
void RoadMapController::ShowOutro(std::function<void()> actionDone) {
    CinematicManager* cinema = CinematicManager::Instance();
    if (!cinema) {
        if (actionDone) actionDone();
        return;
    }
    cinema
        ->PlayCinematic(OutroType(),
                        [actionDone = std::move(actionDone)] {
                            if (SoundController* sound = SoundController::instance.Get())
                                if (engine::AudioSource* music = sound->bgmAudioSource.Get())
                                    sound->LoadAddressableBGM("bgm_home", *music, true).Forget();
                            if (actionDone) actionDone();
                        })
        .Forget();
}

// The level index, the pending flag and the won level's rewards are saved in one write, so an app stopped
// at any moment advances the level exactly once and pays its rewards exactly once.
void RoadMapController::Advance(int wonIndex) {
    // Both the normal path and the error path of RunNodeAnimated call this. If the failure came
    // after the first call, the latch keeps the second from paying the rewards again.
    if (advanced) return;
    advanced = true;
    engine::PrefsBatch batch;
    if (LevelsManager* levels = LevelsManager::Instance())
        if (const auto* rewards = levels->GetRewardOfLevel(wonIndex))
            for (const RewardItemData& r : *rewards) {
                // A reward that cannot be credited is only logged and does not hold back the
                // advance. The log counts levels from 1, so index 6 is written as level 7.
                if (RewardGrant::CanGrant(r))
                    RewardGrant::Grant(r);
                else
                    engine::Log::Format("RoadMapController: reward {} of level {} cannot be credited yet",
                                        r.icon, wonIndex + 1);
            }
    Configs::LevelIndex = wonIndex + 1;
    Configs::IsNextLevel = false;
    // A win counts for the race while it runs and only up to its maximum: with a maximum of 30, a
    // count of 29 becomes 30 and then stays.
    if (LevelRaceManager* race = LevelRaceManager::instance.Get())
        if (LevelRaceManager::IsRaceStart() && !race->IsSeasonEnd() &&
            Configs::PlayerLevelRaceCount < race->SeasonMaxProgress)
            Configs::PlayerLevelRaceCount = Configs::PlayerLevelRaceCount + 1;
    if (!batch.Commit()) engine::Log::Write("RoadMapController: the level advance could not be saved");
}

engine::Task<void> RoadMapController::RunNodeAnimated() {
    engine::Ref<RoadMapController> self(this);
    // Kept in a local: Advance raises the stored index, and a repeat from the catch block must
    // name the same level.
    const int won = Configs::LevelIndex;
    IsLevelUpdateHandled = false;
    if (ZorvManager* overlay = ZorvManager::Instance.Get()) overlay->ShowBlockUI();
    try {
        // Each pair hands node k + 1's moving part to node k and slides it to node k's x, so the
        // row shifts by one. Node 0 has no lower neighbour to move to.
        for (int k = 0; k + 1 < kNodeCount; ++k) {
            RoadMapNodeDisplay& to = *roadMapNodeDisplay[static_cast<std::size_t>(k)];
            RoadMapNodeDisplay& from = *roadMapNodeDisplay[static_cast<std::size_t>(k + 1)];
            from.childTF->GetTransform().SetParent(&to.GetGameObject().GetTransform(), true);
            from.MoveTo(to.roadMapNodeRect->GetTransform().GetPosition().x).Forget();
        }
        if (SoundController* sound = SoundController::instance.Get())
            sound->LoadAddressableSFX(SfxClip::sfx_progress_next_level).Forget();
        // Node 3 now shows the level just won as an ordinary one and node 4 the next level as the
        // one to play; playNode follows, so PlayButton returns the new button. These fixed indexes
        // need at least five nodes.
        roadMapNodeDisplay[3]->ShowNormalNodeAnim(won, true);
        LevelsManager* levels = LevelsManager::Instance();
        roadMapNodeDisplay[4]->ShowPlayNodeAnim(won + 1, levels && levels->IsHardLevel(won + 1));
        playNode = 4;

        FreeGiftManager* gifts = FreeGiftManager::instance.Get();
        if (gifts && gifts->IsFreeGiftAvailable(won + 1)) {
            // Raised before the popup opens, because the wait further down holds the advance until
            // this flag falls.
            gifts->takeGiftProcess = true;
            bool shown = false;
            if (UiManager* ui = UiManager::instance.Get()) {
                try {
                    co_await ui->ShowGiftForYouPopUp();
                    shown = true;
                } catch (const engine::OperationCanceledException&) {
                    throw;
                } catch (const std::exception& e) {
                    engine::Log::Format("RoadMapController: the gift popup did not open: {}", e.what());
                }
            }
            if (!self) co_return;
            // A popup that never came up would hold the advance for ever.
            if (!shown) gifts->takeGiftProcess = false;
            if (ZorvManager* overlay = ZorvManager::Instance.Get()) overlay->HideBlockUI();
        }
        co_await engine::WaitUntil(
            [gifts = engine::Ref<FreeGiftManager>(gifts)] { return !gifts || !gifts->takeGiftProcess; });
        if (!self) co_return;
        Advance(won);
        co_await engine::Delay(500);
        if (!self) co_return;
    } catch (const engine::OperationCanceledException&) {
        // Cancellation makes no advance of its own and leaves IsLevelUpdateHandled false.
        throw;
    } catch (const std::exception& e) {
        engine::Log::Format("RoadMapController: the advance failed: {}", e.what());
        if (!self) co_return;
        // The slide is only show, so a failure in it must not cost the player the won level.
        Advance(won);
        if (ZorvManager* overlay = ZorvManager::Instance.Get()) overlay->HideBlockUI();
    }
    // Set last on both paths, once Advance has run.
    IsLevelUpdateHandled = true;
}
