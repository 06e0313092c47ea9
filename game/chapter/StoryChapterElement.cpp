#include "game/chapter/StoryChapterElement.h"

#include <exception>

#include "game/chapter/StoriesPageUIController.h"
#include "game/foundation/AddressablesManager.h"
#include "game/foundation/LanguageLoader.h"
#include "game/foundation/TGlobal.h"
#include "game/story/StoriesManager.h"

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

void StoryChapterElement::InitChapterElement(const Chapter& chapterData, int i) {
    chapter = chapterData;
    chapterIndex = i;
    UpdateLanguage();
    StoriesManager* story = StoriesManager::Instance.Get();
    const int current = story ? story->currentChapterIndex : 0;
    const bool waiting = story && story->IsPendingUpdateChapter();
    const bool done = i < current || (i == current && waiting);
    const bool open = i <= current;
    Show(btnHelp, i == current && !waiting);
    Show(btnHelpDisable, !open);
    Show(btnDone, done);
    if (engine::UiImage* image = imgThumbnail.Get()) image->SetColor(open ? engine::Color::White() : kLocked);
    LoadPicture(done).Forget();
}

engine::Task<void> StoryChapterElement::LoadPicture(bool isEnd) {
    engine::Ref<StoryChapterElement> self(this);
    std::shared_ptr<engine::Sprite> loaded;
    try {
        loaded = co_await Chapter::GetThumbSprite(chapter.id, isEnd);
    } catch (const std::exception&) {
        co_return;  // the loader logged the address; the card keeps the template's picture
    }
    if (!self) {
        AddressablesManager::ReleaseAsset(loaded);
        co_return;
    }
    AddressablesManager::ReleaseAsset(picture);
    picture = loaded;
    if (engine::UiImage* image = imgThumbnail.Get()) image->SetSprite(picture);
}

void StoryChapterElement::HelpClick() {
    StoriesManager* story = StoriesManager::Instance.Get();
    if (!story || story->currentChapterShowing.id != chapter.id) return;
    if (StoriesPageUIController::showHome) StoriesPageUIController::showHome();
}

void StoryChapterElement::UpdateLanguage() {
    if (engine::Text* t = txtDescription.Get()) t->SetText(chapter.LanguageDescription.GetText());
    if (engine::Text* t = txtChapterName.Get())
        t->SetText(TGlobal::GetLocalizedString("Zorv", "chapter") + " " + std::to_string(chapterIndex + 1));
}

void StoryChapterElement::OnEnable() {
    if (LanguageLoader* l = LanguageLoader::Instance.Get())
        languageHandle = l->languageChanged.Add([this] { UpdateLanguage(); });
}

void StoryChapterElement::OnDisable() {
    if (LanguageLoader* l = LanguageLoader::Instance.Get()) l->languageChanged.Remove(languageHandle);
}

// Only what this card loaded by address goes back; the template's picture is not the card's.
void StoryChapterElement::OnDestroy() {
    AddressablesManager::ReleaseAsset(picture);
    picture.reset();
}
