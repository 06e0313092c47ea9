#pragma once
// One chapter card of the stories page: its number, description and picture, and which of Help (play it),
// its locked look or the done mark shows; during a chapter change the finished card plays its finish and the
// next one its unlock. A component of the card; lives with the stories page.
#include <memory>

#include "engine/events/Event.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/task/Task.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/story/Chapter.h"

class StoryChapterElement : public engine::Component {
  public:
    static constexpr engine::Color kLocked{80 / 255.0f, 80 / 255.0f, 80 / 255.0f, 1};

    engine::Ref<engine::UiImage> imgThumbnail;
    engine::Ref<engine::UiImage> imgThumbnail_new;  // the finished picture, slid over during a change
    engine::Ref<engine::GameObject> btnHelp;
    engine::Ref<engine::GameObject> btnHelpDisable;
    engine::Ref<engine::GameObject> btnDone;
    engine::Ref<engine::GameObject> handTutorial;
    engine::Ref<engine::Text> txtDescription;
    engine::Ref<engine::Text> txtChapterName;
    Chapter chapter;
    int chapterIndex = 0;

    // Fills the card for chapter i and sets its state from the current chapter.
    void InitChapterElement(const Chapter& chapterData, int i);
    // The finished picture slides over, the done mark lands and the card pulses; about 1.9 s.
    engine::Task<void> FinishChapterAnimation();
    // The picture brightens and Help fades in with its pointing hand; 0.35 s.
    engine::Task<void> UnlockThisChapterAnimation();
    // Help: during a chapter change, into the new chapter (the home scene loads again); otherwise back to
    // the home page, from the current chapter's card.
    void HelpClick();
    void UpdateLanguage();

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    engine::Task<void> LoadPicture(bool isEnd, engine::Ref<engine::UiImage> into);
    // During a chapter change; c is the finished chapter.
    void SetChangeState(int i, int c);
    std::shared_ptr<engine::Sprite> picture;
    std::shared_ptr<engine::Sprite> pictureNew;
    engine::EventHandle languageHandle;
};
