#include "game/chapter/StoryController.h"

#include <exception>

#include "engine/scene/GameObject.h"
#include "engine/task/Awaitables.h"
#include "engine/task/OperationCanceledException.h"
#include "game/chapter/ChapterTransitionController.h"
#include "game/foundation/AddressablesManager.h"
#include "game/foundation/Configs.h"
#include "game/foundation/ZorvManager.h"
#include "game/story/StoriesManager.h"
#include "game/story/TutorialStartNewGame.h"

std::string StoryController::ChapterAddress(const std::string& id) {
    return "Assets/ZorvResources/Chapters/Chapter " + id + ".prefab";
}

engine::Task<void> StoryController::InitChapter() {
    engine::Ref<StoryController> self(this);
    StoriesManager* story = StoriesManager::Instance.Get();
    if (!story) co_return;
    const Chapter& chapter = story->GetCurrentChapter();
    Configs::currentBG = chapter.bGType;
    engine::Ref<engine::GameObject> scene =
        co_await AddressablesManager::InstantiateGameObject(ChapterAddress(chapter.id));
    if (!self || !scene) co_return;
    chapterController = scene->GetComponent<ChapterController>();
}

engine::Task<void> StoryController::ShowTransition(ChapterTransition chapterTransition) {
    engine::Ref<StoryController> self(this);
    if (ZorvManager* overlay = ZorvManager::Instance.Get()) overlay->onHideAllUI.Invoke();
    engine::Ref<engine::GameObject> canvas;
    try {
        canvas = co_await AddressablesManager::InstantiateGameObject(ChapterTransitionController::kAddress);
    } catch (const engine::OperationCanceledException&) {
        throw;
    } catch (const std::exception&) {
        // Logged by the loader. The home flow waits for the intro to be done, so it ends untold.
    }
    if (!self) co_return;
    ChapterTransitionController* controller =
        canvas ? canvas->GetComponent<ChapterTransitionController>() : nullptr;
    if (!controller) {
        EndTransition().Forget();
        co_return;
    }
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
    Configs::CanShowRequieLevel = true;
    co_await engine::Delay(500);
    if (ZorvManager* overlay = ZorvManager::Instance.Get()) overlay->HideBlockUI();
    if (!self) co_return;
    if (TutorialStartNewGame* tutorial = TutorialStartNewGame::instance.Get()) tutorial->RunTut().Forget();
}
