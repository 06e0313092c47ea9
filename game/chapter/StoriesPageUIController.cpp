/*
 * Builds the scrolling chapter list in code and scrolls it to the story's current chapter. Build
 * makes the viewport, the content column and the coming-soon card, then leaves a hook in
 * StoriesManager::screens through which InitChapterElements receives the chapters. That method
 * drops the old cards, has BuildCard make the new ones and lets each card fill itself in.
 * ScrollToCurrentChapter finds its target by child position, so the cards must stay in chapter
 * order with the coming-soon card behind them.
 */
#include "game/chapter/StoriesPageUIController.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/chapter/StoryController.h"
#include "game/foundation/TGlobal.h"
#include "game/foundation/UiSprites.h"
#include "game/story/StoriesManager.h"
#include "platform/ui/OverlayKit.h"

namespace {

using engine::Color;
using engine::Vector2;
using platform::OverlayKit;

const Color kCard{1.0f, 0.98f, 0.94f};
const Color kPictureBack{0.78f, 0.88f, 0.98f};
const Color kName{0.36f, 0.16f, 0.05f};
const Color kText{0.30f, 0.24f, 0.22f};
const Color kHelp{0.35f, 0.78f, 0.45f};
const Color kDisabled{0.72f, 0.70f, 0.76f};
constexpr Vector2 kCardSize{960, 400};
constexpr float kBarHeight = 200;     // the bottom bar of the pager covers the page's lowest 200 units
constexpr float kHeaderHeight = 170;  // and the header its top

// Raycasts are off so that an icon does not take a tap or a drag from what lies under it.
engine::GameObject& Icon(const char* name, engine::Transform& parent, Vector2 pos, const UiSprite& sprite) {
    engine::RectTransform& rect = OverlayKit::Rect(name, parent, {1, 0}, pos, {96, 96});
    auto& image = OverlayKit::Fill(rect, Color::White());
    UiSprites::Apply(image, sprite);
    image.SetRaycastTarget(false);
    return rect.GetGameObject();
}

}  // namespace

StoriesPageUIController& StoriesPageUIController::Build(engine::Transform& page) {
    auto& controller = page.GetGameObject().AddComponent<StoriesPageUIController>();
    // The viewport fills the gap between bar and header: 1920 - 200 - 170 = 1550 units high,
    // starting 200 above the page's bottom edge.
    engine::RectTransform& view = OverlayKit::Rect("ChapterList", page, {0.5f, 0}, {0, kBarHeight},
                                                   {1080, 1920 - kBarHeight - kHeaderHeight});
    view.SetPivot({0.5f, 0});
    view.GetGameObject().AddComponent<engine::RectMask2D>();
    OverlayKit::Fill(view, Color::Clear());  // takes the drag over the whole list
    // The content starts with height 0 and gets its real height from the ContentSizeFitter below.
    // Its pivot is at the top, so it grows downwards as cards are added.
    engine::RectTransform& content =
        OverlayKit::Rect("Content", view.GetTransform(), {0.5f, 1}, {0, 0}, {1080, 0});
    content.SetPivot({0.5f, 1});
    auto& layout = content.GetGameObject().AddComponent<engine::VerticalLayoutGroup>();
    layout.SetSpacing(36);
    layout.SetPadding({.left = 0, .right = 0, .top = 40, .bottom = 40});
    layout.SetChildAlignment(engine::TextAnchor::UpperCenter);
    // The layout only places the cards; they keep the sizes they were built with. Three chapters
    // need 40 + 3 * 400 + 3 * 36 + 200 + 40 = 1588 units, just more than the 1550 of the viewport,
    // while two need 1152 and fit.
    layout.SetChildControlWidth(false);
    layout.SetChildControlHeight(false);
    layout.SetChildForceExpandWidth(false);
    layout.SetChildForceExpandHeight(false);
    content.GetGameObject().AddComponent<engine::ContentSizeFitter>().SetVerticalFit(
        engine::FitMode::PreferredSize);
    auto& scroll = view.GetGameObject().AddComponent<engine::ScrollRect>();
    scroll.SetContent(&content);
    scroll.SetHorizontal(false);
    controller.scrollRect = &scroll;
    controller.chapterElementParent = &content.GetTransform();

    engine::RectTransform& soon =
        OverlayKit::Rect("commingSoon", content.GetTransform(), {0.5f, 1}, {0, 0}, {960, 200});
    OverlayKit::Rounded(soon, 40, kDisabled).SetRaycastTarget(false);
    OverlayKit::Label(OverlayKit::Stretch("txt", soon.GetTransform(), 24),
                      TGlobal::GetLocalizedString("Zorv", "new_chapters_are_coming_soon"),
                      {.fontSize = 48, .color = Color::White(), .wrap = true});
    controller.commingSoon = &soon.GetTransform();

    // The hook looks the page up at each call instead of holding the controller, so it does
    // nothing when there is no page.
    StoriesManager::screens.initChapterElements = [](const std::vector<IChapter>& chapters) {
        if (StoriesPageUIController* page = Instance()) page->InitChapterElements(chapters);
    };
    return controller;
}

// Build must have run first, since chapterElementParent is used here without a check. The labels
// stay empty until InitChapterElement is called on the returned card.
StoryChapterElement& StoriesPageUIController::BuildCard(const Chapter& chapter) {
    engine::RectTransform& card =
        OverlayKit::Rect("Chapter " + chapter.id, *chapterElementParent, {0.5f, 1}, {0, 0}, kCardSize);
    OverlayKit::Rounded(card, 40, kCard).SetRaycastTarget(false);
    auto& element = card.GetGameObject().AddComponent<StoryChapterElement>();
    engine::Transform& t = card.GetTransform();

    engine::RectTransform& picture = OverlayKit::Rect("imgThumbnail", t, {0, 0.5f}, {30, 0}, {340, 340});
    element.imgThumbnail = &OverlayKit::Rounded(picture, 32, kPictureBack);
    element.imgThumbnail->SetRaycastTarget(false);
    // The finished picture waits left of the frame, clipped, and slides over the old one.
    picture.GetGameObject().AddComponent<engine::RectMask2D>();
    // The offset of -340 is the picture's full width, which puts it just outside the frame;
    // FinishChapterAnimation brings its x to 0.
    engine::RectTransform& finished =
        OverlayKit::Rect("imgThumbnail_new", picture.GetTransform(), {0.5f, 0.5f}, {-340, 0}, {340, 340});
    element.imgThumbnail_new = &OverlayKit::Rounded(finished, 32, Color::White());
    element.imgThumbnail_new->SetRaycastTarget(false);
    finished.GetGameObject().SetActive(false);

    engine::RectTransform& name = OverlayKit::Rect("txtChapterName", t, {0.5f, 1}, {185, -30}, {530, 70});
    element.txtChapterName = &OverlayKit::Label(name, "", {.fontSize = 54, .color = kName});
    engine::RectTransform& description =
        OverlayKit::Rect("txtDescription", t, {0.5f, 1}, {185, -100}, {530, 150});
    element.txtDescription =
        &OverlayKit::Label(description, "", {.fontSize = 30, .color = kText, .wrap = true});

    // The pill's lip is its sibling, so the pair sits in a holder that shows and hides as one.
    engine::RectTransform& helpHolder = OverlayKit::Rect("btnHelp", t, {1, 0}, {-40, 20}, {240, 110});
    engine::Button& help =
        OverlayKit::PillButton("pill", helpHolder.GetTransform(), {0.5f, 0.5f}, {0, 0}, {240, 96}, kHelp,
                               TGlobal::GetLocalizedString("Zorv", "play"), {.fontSize = 44});
    // The click handler holds a Ref because InitChapterElements destroys the cards at every
    // rebuild.
    engine::Ref<StoryChapterElement> self(element);
    (void)help.OnClick().Add([self] {
        if (self) self->HelpClick();
    });
    // UnlockThisChapterAnimation looks for this CanvasGroup on btnHelp; without it the button
    // would appear with no fade.
    helpHolder.GetGameObject().AddComponent<engine::CanvasGroup>();
    element.btnHelp = helpHolder.GetGameObject();
    element.handTutorial = Icon("handTutorial", t, {-60, -40}, UiSprites::Hand);
    element.handTutorial->SetActive(false);
    // Lock and tick can share one spot because a card's state turns on at most one of them: later
    // chapters are locked, finished ones ticked.
    element.btnHelpDisable = Icon("btnHelpDisable", t, {-70, 36}, UiSprites::Lock);
    element.btnDone = Icon("btnDone", t, {-70, 36}, UiSprites::Tick);
    return element;
}

void StoriesPageUIController::InitChapterElements(const std::vector<IChapter>& chapters) {
    // A second build in the same home pass replaces the first set.
    for (StoryChapterElement* card : Cards()) engine::Destroy(card->GetGameObject());
    StoriesManager* story = StoriesManager::Instance.Get();
    StoryController* scene = StoryController::Instance();
    // Without a story this is -1, which matches no card, so the list is not scrolled.
    int scrollTo = story ? story->currentChapterIndex : -1;
    // During a chapter change the list opens on the card before the current one: index 3 gives
    // card 2, while index 0 gives -1 and no scroll.
    if (scene && scene->isRunAnimNextChapter) --scrollTo;
    // Cleared before the loop, or a build that matches no card could still scroll to one from the
    // previous set.
    rt = engine::Ref<engine::RectTransform>();
    for (std::size_t i = 0; i < chapters.size(); ++i) {
        StoryChapterElement& card = BuildCard(chapters[i].chapter);
        card.InitChapterElement(chapters[i].chapter, static_cast<int>(i));
        if (static_cast<int>(i) == scrollTo) rt = card.GetGameObject().GetComponent<engine::RectTransform>();
    }
    if (engine::Transform* soon = commingSoon.Get()) {
        // The new cards were added after this one, so it has to go back to the end after each
        // build.
        soon->SetAsLastSibling();
        soon->GetGameObject().SetActive(true);
    }
    if (rt && scrollRect) TGlobal::ScrollToRectTransform(*scrollRect, *rt, 0, {210, 210}).Forget();
}

engine::Task<void> StoriesPageUIController::ScrollToCurrentChapter(float time) {
    engine::Ref<StoriesPageUIController> self(this);
    StoriesManager* story = StoriesManager::Instance.Get();
    engine::Transform* parent = chapterElementParent.Get();
    if (!story || !parent || !scrollRect) co_return;
    const int index = story->currentChapterIndex;
    // With five chapters, children 0 to 4 are their cards and child 5 is the coming-soon card, so
    // index 5 finds it by position. A negative or larger index falls back to the same card.
    engine::Transform* target =
        index >= 0 && index < parent->GetChildCount() ? &parent->GetChild(index) : commingSoon.Get();
    engine::RectTransform* rect =
        target ? target->GetGameObject().GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) co_return;
    rt = *rect;
    co_await TGlobal::ScrollToRectTransform(*scrollRect, *rect, time, {210, 210});
}

void StoriesPageUIController::LockScrollRect(bool isLock) {
    if (engine::ScrollRect* scroll = scrollRect.Get()) scroll->SetEnabled(!isLock);
}

void StoriesPageUIController::FullRect() {
    if (engine::ScrollRect* scroll = scrollRect.Get())
        if (auto* view = scroll->GetGameObject().GetComponent<engine::RectTransform>()) {
            // The viewport stands on the bar; 205 units lower its bottom edge is past the screen's.
            const engine::Vector2 min = view->GetOffsetMin();
            // 200 - 205 = -5, so the bottom edge drops from 200 units above the page's bottom to 5
            // below it. The top edge stays, and the viewport grows from 1550 to 1755 units.
            view->SetOffsetMin({min.x, kBarHeight - 205});
        }
}

// A card passed to Destroy can still be among the children for a while, so queued ones are
// filtered out. Otherwise a rebuild could hand back cards that are about to go.
std::vector<StoryChapterElement*> StoriesPageUIController::Cards() const {
    std::vector<StoryChapterElement*> cards;
    if (engine::Transform* parent = chapterElementParent.Get())
        for (StoryChapterElement* c :
             parent->GetGameObject().GetComponentsInChildren<StoryChapterElement>(true))
            if (!c->GetGameObject().IsDestroyQueued()) cards.push_back(c);
    return cards;
}
