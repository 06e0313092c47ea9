/*
 * Loads the current chapter's scene and directs the two long sequences around it: the move to the
 * next chapter on the stories page, and the intro conversation. Awake installs the hook that marks
 * a chapter change; the cards read that mark while they are built and register themselves as
 * oldChapterElement and newChapterElement, which RunNextChapterAnimation then plays in turn.
 * ShowTransition always passes through EndTransition unless the load is cancelled or this object
 * is gone. Both sequences hide the UI through the overlay and block input for part of their run.
 */
#include "game/chapter/StoryController.h"

#include <exception>

#include "engine/scene/GameObject.h"
#include "engine/task/Awaitables.h"
#include "engine/task/OperationCanceledException.h"
#include "engine/tween/Tweens.h"
#include "game/chapter/ChapterTransitionController.h"
#include "game/chapter/StoriesPageUIController.h"
#include "game/foundation/AddressablesManager.h"
#include "game/foundation/Configs.h"
#include "game/foundation/ZorvManager.h"
#include "game/story/StoriesManager.h"
#include "game/story/TutorialStartNewGame.h"

void StoryController::Awake() {
    Singleton<StoryController>::Awake();
    StoriesManager::screens.markChapterChange = [] {
        if (StoryController* story = Instance()) story->isRunAnimNextChapter = true;
    };
}

// The id goes into the asset name unchanged: id 3 gives a path ending in Chapter 3.prefab.
std::string StoryController::ChapterAddress(const std::string& id) {
    return "Assets/ZorvResources/Chapters/Chapter " + id + ".prefab";
}

engine::Task<void> StoryController::InitChapter() {
    engine::Ref<StoryController> self(this);
    StoriesManager* story = StoriesManager::Instance.Get();
    if (!story) co_return;
    const Chapter& chapter = story->GetCurrentChapter();
    // Set before the await, so the value is in place while the chapter's prefab is being created.
    Configs::currentBG = chapter.bGType;
    engine::Ref<engine::GameObject> scene =
        co_await AddressablesManager::InstantiateGameObject(ChapterAddress(chapter.id));
    // The load can outlast this object, so nothing of it is touched until the Ref has been
    // checked.
    if (!self || !scene) co_return;
    chapterController = scene->GetComponent<ChapterController>();
    if (chapterController) chapterController->InitChapter();
}

engine::Task<void> StoryController::RunNextChapterAnimation() {
    engine::Ref<StoryController> self(this);
    StoriesPageUIController* page = StoriesPageUIController::Instance();
    if (!page) co_return;
    engine::Ref<StoriesPageUIController> pageRef(page);
    // While this is true, HelpClick ignores taps on the cards.
    IsRunningNextChapterAnim = true;
    ZorvManager* overlay = ZorvManager::Instance.Get();
    if (overlay) {
        overlay->ShowBlockUI();
        overlay->onHideAllUI.Invoke();
    }
    page->FullRect();
    co_await engine::Delay(700);
    // Both this object and the page can go away during a wait, so the pair is checked again before
    // the next step uses them.
    if (!self || !pageRef) co_return;
    if (StoriesPageUIController::showStoryPage) StoriesPageUIController::showStoryPage();
    co_await engine::Delay(700);
    if (!self || !pageRef) co_return;
    // Awaited to its end, so the list does not scroll on while the old card is still playing its
    // finish.
    if (StoryChapterElement* old = oldChapterElement.Get()) co_await old->FinishChapterAnimation();
    if (!self || !pageRef) co_return;
    co_await engine::Delay(700);
    if (!self || !pageRef) co_return;
    co_await pageRef->ScrollToCurrentChapter(0.25f);
    if (!self || !pageRef) co_return;
    // Only the pending branch unlocks the list again. In the other one it stays locked, and the
    // way on is Help on the new card, which loads the Menu scene.
    pageRef->LockScrollRect(true);
    StoriesManager* story = StoriesManager::Instance.Get();
    // With an update pending there is no next card to unlock, so the coming-soon card pulses to
    // 1.2 and back and the home page returns.
    if (story && story->IsPendingUpdateChapter()) {
        co_await engine::Delay(500);
        if (!self || !pageRef) co_return;
        if (engine::Transform* soon = pageRef->GetCommingSoon()) {
            co_await engine::Tweens::Scale(*soon, 1.2f, 0.25f).AwaitCompletion();
            if (soon = pageRef->GetCommingSoon(); soon)
                co_await engine::Tweens::Scale(*soon, 1.0f, 0.25f).AwaitCompletion();
        }
        co_await engine::Delay(500);
        if (!self || !pageRef) co_return;
        if (overlay = ZorvManager::Instance.Get(); overlay) overlay->onShowAllUI.Invoke();
        pageRef->LockScrollRect(false);
        if (StoriesPageUIController::showHome) StoriesPageUIController::showHome();
        // No chapter to enter: the home screen's pass, held since the popup opened, goes on.
        if (story = StoriesManager::Instance.Get(); story) story->StoriesUpdateHandled();
    } else {
        co_await engine::Delay(1000);
        if (!self) co_return;
        if (StoryChapterElement* next = newChapterElement.Get()) co_await next->UnlockThisChapterAnimation();
        if (!self) co_return;
    }
    if (overlay = ZorvManager::Instance.Get(); overlay) overlay->HideBlockUI();
    // Cleared last, so Help starts to respond only when the whole sequence is over.
    IsRunningNextChapterAnim = false;
}

engine::Task<void> StoryController::ShowTransition(ChapterTransition chapterTransition) {
    engine::Ref<StoryController> self(this);
    if (ZorvManager* overlay = ZorvManager::Instance.Get()) overlay->onHideAllUI.Invoke();
    engine::Ref<engine::GameObject> canvas;
    try {
        canvas = co_await AddressablesManager::InstantiateGameObject(ChapterTransitionController::kAddress);
    } catch (const engine::OperationCanceledException&) {
        // A cancelled load is not a failed one: it is passed on and EndTransition does not run.
        // The handler stands before the general one because C++ takes the first that matches.
        throw;
    } catch (const std::exception&) {
        // Logged by the loader. The home flow waits for the intro to be done, so it ends untold.
    }
    if (!self) co_return;
    ChapterTransitionController* controller =
        canvas ? canvas->GetComponent<ChapterTransitionController>() : nullptr;
    // A failed load and a prefab without the controller both end here, going straight to the steps
    // that follow the conversation.
    if (!controller) {
        EndTransition().Forget();
        co_return;
    }
    // The transition was taken by value, so its conversations can be moved out without touching
    // the caller's copy.
    controller->RunConversation(std::move(chapterTransition.conversations), [self] {
        if (self) self->EndTransition().Forget();
    });
}

engine::Task<void> StoryController::EndTransition() {
    engine::Ref<StoryController> self(this);
    if (ZorvManager* overlay = ZorvManager::Instance.Get()) {
        overlay->ShowBlockUI();
        overlay->onShowAllUI.Invoke();
    }
    if (StoriesManager* story = StoriesManager::Instance.Get())
        story->GetCurrentChapter().isShowIntroDone(true);
    // Set before UpdateToolTip, so the chapter scene refreshes its tooltip with the intro already
    // marked as done.
    Configs::CanShowRequieLevel = true;
    if (ChapterController* scene = GetCurrentChapterController()) scene->UpdateToolTip();
    co_await engine::Delay(500);
    // The block is lifted before the check on self, or input would stay blocked if this object
    // went away during the half second.
    if (ZorvManager* overlay = ZorvManager::Instance.Get()) overlay->HideBlockUI();
    if (!self) co_return;
    if (TutorialStartNewGame* tutorial = TutorialStartNewGame::instance.Get()) tutorial->RunTut().Forget();
}
