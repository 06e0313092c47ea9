// The stories page's cards: one per chapter in story order with the coming-soon card last, each showing
// Help, its locked look or the done mark as the level index and the pending flag say, rebuilt as one set,
// and Help taking the player home from the current chapter's card only.
#include "game/chapter/StoriesPageUIController.h"

#include <gtest/gtest.h>

#include "../foundation/FoundationUiFixture.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "game/foundation/Configs.h"
#include "game/foundation/TGlobal.h"
#include "game/story/StoriesManager.h"

namespace {

// The tests set a level index, let StoriesManager start the page's build, and then reduce each
// card's three switchable objects to one of these states. The page and the manager are joined
// through static hooks and the static level index, so the hooks are cleared after each test. Help
// is tried by calling the card's handler directly.
enum class Shown { Help, Locked, Done };

Shown StateOf(const StoryChapterElement& card) {
    // The flags add up as 0 or 1 each, so a card showing both Help and done gives 2 and fails, as
    // does a card showing none.
    const int shown =
        card.btnHelp->IsActiveSelf() + card.btnHelpDisable->IsActiveSelf() + card.btnDone->IsActiveSelf();
    EXPECT_EQ(shown, 1) << "exactly one of Help, locked and done shows";
    if (card.btnHelp->IsActiveSelf()) return Shown::Help;
    return card.btnDone->IsActiveSelf() ? Shown::Done : Shown::Locked;
}

class StoriesPageTest : public foundation_test::FoundationUiFixture {
  protected:
    void SetUp() override {
        Start();
        story = &engine::GameObject::Create("Stories").AddComponent<StoriesManager>();
        engine::Canvas& canvas = MakeCanvas();
        page = &StoriesPageUIController::Build(canvas.GetTransform());
        // The lambda holds this fixture's pointer, so it must be cleared in TearDown before the
        // fixture goes.
        StoriesPageUIController::showHome = [this] { ++homeShown; };
    }
    void TearDown() override {
        StoriesPageUIController::showHome = nullptr;
        StoriesManager::screens = {};
    }
    // The index comes first, then the chapters are chosen from it, and the pending check after
    // them leads to the cards being built; the step lets that finish.
    void BuildAt(int levelIndex) {
        Configs::LevelIndex = levelIndex;
        story->InitChapters().Forget();
        story->CheckPendingToNextChapter().Forget();
        Step();
    }
    StoriesManager* story = nullptr;
    StoriesPageUIController* page = nullptr;
    int homeShown = 0;
};

TEST_F(StoriesPageTest, CardsShowDoneCurrentAndLockedChaptersWithTheComingSoonCardLast) {
    BuildAt(40);  // chapter 2 is current
    std::vector<StoryChapterElement*> cards = page->Cards();
    ASSERT_EQ(cards.size(), story->chapters.size());
    EXPECT_EQ(StateOf(*cards[0]), Shown::Done);
    EXPECT_EQ(StateOf(*cards[1]), Shown::Help);
    for (std::size_t i = 2; i < cards.size(); ++i) EXPECT_EQ(StateOf(*cards[i]), Shown::Locked);
    EXPECT_EQ(cards[2]->imgThumbnail->GetColor(), StoryChapterElement::kLocked);
    EXPECT_EQ(cards[1]->txtChapterName->GetText(), TGlobal::GetLocalizedString("Zorv", "chapter") + " 2");
    EXPECT_EQ(cards[1]->txtDescription->GetText(), story->chapters[1].chapter.LanguageDescription.en);
    // The page keeps the current chapter's card in rt, here the second one.
    EXPECT_EQ(page->rt.Get(), cards[1]->GetGameObject().GetComponent<engine::RectTransform>());
    const engine::Transform& list = *page->chapterElementParent;
    EXPECT_EQ(&list.GetChild(list.GetChildCount() - 1), page->commingSoon.Get());
}

TEST_F(StoriesPageTest, ASecondBuildLeavesOneSetOfCards) {
    BuildAt(0);
    // BuildAt has already built the cards once, so appending instead of replacing would double
    // their number.
    story->CheckPendingToNextChapter().Forget();
    Step();
    EXPECT_EQ(page->Cards().size(), story->chapters.size());
}

TEST_F(StoriesPageTest, WhileNewChaptersAreAwaitedTheLastCardIsDone) {
    // The pending flag is stored before the build because the cards read their state while they
    // are built.
    engine::Prefs::SetInt(StoriesManager::PendingKey, 1);
    BuildAt(Configs::TotalLevel);
    std::vector<StoryChapterElement*> cards = page->Cards();
    ASSERT_FALSE(cards.empty());
    for (StoryChapterElement* card : cards) EXPECT_EQ(StateOf(*card), Shown::Done);
}

TEST_F(StoriesPageTest, HelpTakesThePlayerHomeFromTheCurrentChaptersCardOnly) {
    BuildAt(40);
    std::vector<StoryChapterElement*> cards = page->Cards();
    // The handler is called although this card's Help is hidden, so the card itself has to refuse.
    cards[0]->HelpClick();
    EXPECT_EQ(homeShown, 0);
    cards[1]->HelpClick();
    EXPECT_EQ(homeShown, 1);
}

}  // namespace
