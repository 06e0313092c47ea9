#pragma once
// The stories page of the home screen: a scrolling list of one card per chapter, then the coming-soon
// card, rebuilt at every pass of the home flow. A scene manager of the home scene, on the page itself.
#include <functional>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/task/Task.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/chapter/StoryChapterElement.h"
#include "game/foundation/Singleton.h"
#include "game/story/IChapter.h"

class StoriesPageUIController final : public Singleton<StoriesPageUIController> {
  public:
    // Show the home page or this page at once; set by the home pages, which sit above this module.
    static inline std::function<void()> showHome;
    static inline std::function<void()> showStoryPage;

    engine::Ref<engine::Transform> chapterElementParent;
    engine::Ref<engine::Transform> commingSoon;
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::RectTransform> rt;  // the card scrolled to

    // Builds the list on a page of the pager (1080x1920 canvas units) and registers it with the story.
    static StoriesPageUIController& Build(engine::Transform& page);
    // One card per chapter, after removing the cards built before; scrolls to the current one at once.
    void InitChapterElements(const std::vector<IChapter>& chapters);
    std::vector<StoryChapterElement*> Cards() const;
    // Scrolls to the current chapter's card (the coming-soon card past the last one) over time seconds,
    // scaled.
    engine::Task<void> ScrollToCurrentChapter(float time);
    void LockScrollRect(bool isLock);
    // The list reaches down over the bottom bar, which the chapter change hides.
    void FullRect();
    engine::Transform* GetCommingSoon() const { return commingSoon.Get(); }

  private:
    StoryChapterElement& BuildCard(const Chapter& chapter);
};
