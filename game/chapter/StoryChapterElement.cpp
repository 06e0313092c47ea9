/*
 * Fills one chapter card, picks its state from the card's index against the current chapter, and
 * plays its part in a chapter change. InitChapterElement handles the usual state itself and passes
 * to SetChangeState while the scene's isRunAnimNextChapter is set; that method also registers the
 * cards whose animations StoryController later awaits. Pictures load in the background, so a card
 * can show before its picture arrives. The coroutines hold a Ref to the card and check it after
 * waiting, because the list may be rebuilt meanwhile.
 */
#include "game/chapter/StoryChapterElement.h"

#include <exception>

#include "engine/task/Awaitables.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"
#include "game/chapter/StoriesPageUIController.h"
#include "game/chapter/StoryController.h"
#include "game/foundation/AddressablesManager.h"
#include "game/foundation/LanguageLoader.h"
#include "game/foundation/TGlobal.h"
#include "game/foundation/ZorvManager.h"
#include "game/story/StoriesManager.h"

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

void StoryChapterElement::InitChapterElement(const Chapter& chapterData, int i) {
    // Both are stored first because UpdateLanguage and LoadPicture read them.
    chapter = chapterData;
    chapterIndex = i;
    UpdateLanguage();
    StoriesManager* story = StoriesManager::Instance.Get();
    const int current = story ? story->currentChapterIndex : 0;
    if (StoryController* scene = StoryController::Instance(); scene && scene->isRunAnimNextChapter) {
        SetChangeState(i, current);
        return;
    }
    // Exactly one of Help, lock and tick shows. With current = 2, cards 0 and 1 are ticked, 3 and
    // up are locked, and card 2 has Help, or the tick while a chapter update is pending.
    const bool waiting = story && story->IsPendingUpdateChapter();
    const bool done = i < current || (i == current && waiting);
    const bool open = i <= current;
    Show(btnHelp, i == current && !waiting);
    Show(btnHelpDisable, !open);
    Show(btnDone, done);
    if (engine::UiImage* image = imgThumbnail.Get()) image->SetColor(open ? engine::Color::White() : kLocked);
    LoadPicture(done, imgThumbnail).Forget();
}

// With c = 2, cards 0 and 1 are ticked, card 2 has Help and becomes the scene's old element, card
// 3 is locked and becomes the new one, and later cards are just locked.
void StoryChapterElement::SetChangeState(int i, int c) {
    StoryController* scene = StoryController::Instance();
    const bool done = i < c;
    const bool locked = i > c;
    Show(btnHelp, i == c);
    Show(btnHelpDisable, locked);
    Show(btnDone, done);
    if (engine::UiImage* image = imgThumbnail.Get())
        image->SetColor(locked ? kLocked : engine::Color::White());
    LoadPicture(done, imgThumbnail).Forget();
    if (i == c) {
        LoadPicture(true, imgThumbnail_new).Forget();
        // The tick is still hidden here; FinishChapterAnimation shows it at three times its size
        // and shrinks it to 1.
        if (btnDone) btnDone->GetTransform().SetLocalScale({3, 3, 3});
        if (scene) scene->oldChapterElement = this;
    } else if (i == c + 1 && scene) {
        scene->newChapterElement = this;
    }
}

engine::Task<void> StoryChapterElement::LoadPicture(bool isEnd, engine::Ref<engine::UiImage> into) {
    engine::Ref<StoryChapterElement> self(this);
    std::shared_ptr<engine::Sprite> loaded;
    try {
        loaded = co_await Chapter::GetThumbSprite(chapter.id, isEnd);
    } catch (const std::exception&) {
        co_return;  // the loader logged the address; the card keeps the template's picture
    }
    // OnDestroy has already run for this card, so the sprite must be given back here or it would
    // stay loaded.
    if (!self) {
        AddressablesManager::ReleaseAsset(loaded);
        co_return;
    }
    // Each image has its own slot, so the two loads that SetChangeState starts do not release each
    // other's sprite.
    std::shared_ptr<engine::Sprite>& slot = into == imgThumbnail_new ? pictureNew : picture;
    AddressablesManager::ReleaseAsset(slot);
    slot = loaded;
    if (engine::UiImage* image = into.Get()) image->SetSprite(slot);
}

// With the finished picture present, the steps take 200 + 350 + 500 + 190 + 200 + 200 = 1640 ms.
engine::Task<void> StoryChapterElement::FinishChapterAnimation() {
    engine::Ref<StoryChapterElement> self(this);
    if (imgThumbnail_new) imgThumbnail_new->GetGameObject().SetActive(true);
    // This tween is not awaited: the old picture is still darkening when the slide starts 200 ms
    // later.
    if (imgThumbnail) engine::UiTweens::Color(*imgThumbnail, kLocked, 0.35f);
    co_await engine::Delay(200);
    if (!self) co_return;
    if (imgThumbnail_new)
        co_await engine::Tweens::LocalMoveX(imgThumbnail_new->GetTransform(), 0, 0.35f)
            .SetEase(engine::Ease::Linear)
            .AwaitCompletion();
    co_await engine::Delay(500);
    if (!self) co_return;
    Show(btnHelp, false);
    Show(btnHelpDisable, false);
    Show(btnDone, true);
    // The tick needs 250 ms to land but the wait below is 190, so the card's pulse starts about 60
    // ms before it has landed.
    if (btnDone) engine::Tweens::Scale(btnDone->GetTransform(), 1, 0.25f).SetEase(engine::Ease::InBack);
    co_await engine::Delay(190);
    if (!self) co_return;
    co_await engine::Tweens::Scale(GetTransform(), 1.2f, 0.2f)
        .SetEase(engine::Ease::Linear)
        .AwaitCompletion();
    if (!self) co_return;
    co_await engine::Tweens::Scale(GetTransform(), 1, 0.2f).SetEase(engine::Ease::Linear).AwaitCompletion();
}

engine::Task<void> StoryChapterElement::UnlockThisChapterAnimation() {
    engine::Ref<StoryChapterElement> self(this);
    ZorvManager* overlay = ZorvManager::Instance.Get();
    if (overlay) overlay->ShowBlockUI();
    if (imgThumbnail) engine::UiTweens::Color(*imgThumbnail, engine::Color::White(), 0.35f);
    if (btnHelp) {
        btnHelp->SetActive(true);
        // Only this fade is awaited; without a CanvasGroup the hand appears at once.
        if (auto* group = btnHelp->GetComponent<engine::CanvasGroup>()) {
            group->SetAlpha(0);
            co_await engine::UiTweens::Fade(*group, 1, 0.35f).AwaitCompletion();
            if (!self) co_return;
        }
    }
    Show(handTutorial, true);
    Show(btnHelpDisable, false);
    // Looked up again because the overlay may have changed during the fade.
    if (overlay = ZorvManager::Instance.Get(); overlay) overlay->HideBlockUI();
}

void StoryChapterElement::HelpClick() {
    StoryController* scene = StoryController::Instance();
    // Taps are ignored until RunNextChapterAnimation has cleared its flag.
    if (scene && scene->IsRunningNextChapterAnim) return;
    StoriesManager* story = StoriesManager::Instance.Get();
    if (!story) return;
    if (scene && scene->isRunAnimNextChapter) {
        ZorvManager* overlay = ZorvManager::Instance.Get();
        if (!overlay || overlay->IsChangingScene()) return;
        overlay->onShowAllUI.Invoke();
        // InitChapterElement reads this flag, so it has to be cleared for cards to take their
        // usual states again.
        scene->isRunAnimNextChapter = false;
        story->currentChapterShowing = chapter;
        overlay->LoadSceneSplash("Menu").Forget();
        return;
    }
    // Outside a chapter change, only the card of the chapter now showing leads back to the home
    // page.
    if (story->currentChapterShowing.id != chapter.id) return;
    if (StoriesPageUIController::showHome) StoriesPageUIController::showHome();
}

void StoryChapterElement::UpdateLanguage() {
    if (engine::Text* t = txtDescription.Get()) t->SetText(chapter.LanguageDescription.GetText());
    // The index counts from 0 and the title from 1, so card 0 reads as chapter 1.
    if (engine::Text* t = txtChapterName.Get())
        t->SetText(TGlobal::GetLocalizedString("Zorv", "chapter") + " " + std::to_string(chapterIndex + 1));
}

void StoryChapterElement::OnEnable() {
    // The handler captures a bare this, so OnDisable must remove it before the card can go away.
    if (LanguageLoader* l = LanguageLoader::Instance.Get())
        languageHandle = l->languageChanged.Add([this] { UpdateLanguage(); });
}

void StoryChapterElement::OnDisable() {
    if (LanguageLoader* l = LanguageLoader::Instance.Get()) l->languageChanged.Remove(languageHandle);
}

// Only what this card loaded by address goes back; the template's picture is not the card's.
void StoryChapterElement::OnDestroy() {
    AddressablesManager::ReleaseAsset(picture);
    AddressablesManager::ReleaseAsset(pictureNew);
    picture.reset();
    pictureNew.reset();
}
