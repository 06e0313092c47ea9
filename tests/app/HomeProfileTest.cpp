// The player's profile in the real app booted headless, opened from the header's avatar and tapped through
// the real pointer and text input: the avatars that the levels unlock, picking one, and the name rules.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "StartupHarness.h"
#include "engine/input/TextInput.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/economy/HeaderUIManager.h"
#include "game/foundation/Configs.h"
#include "game/foundation/ResourceSpite.h"
#include "game/foundation/ToolTip.h"
#include "game/foundation/UserInfo.h"
#include "game/home/AvatarLabelItem.h"
#include "game/home/ChooseAvatarGrid.h"
#include "game/home/MenuController.h"
#include "game/home/UserProfileAssistant.h"

namespace {

using startup_test::FindVisibleButton;
using startup_test::FreshDir;
using startup_test::StartupHarness;

// One data folder serves a whole test and goes away in the destructor. A test that boots twice
// therefore finds the second time what the first run saved, and two tests share no saved state.
class HomeProfileTest : public ::testing::Test {
  protected:
    HomeProfileTest() : dataDir(FreshDir("home-profile")) {}
    ~HomeProfileTest() override { std::filesystem::remove_all(dataDir); }

    // levelIndex: the level to play next, when given.
    std::unique_ptr<StartupHarness> Boot(int levelIndex = -1) {
        // The harness comes first, the level index next and the entry last, so the home screen is
        // built with the index already in place. The default of -1 leaves the index alone. Indexes
        // count from zero, so 2 means that level 3 is the next to play.
        auto h = std::make_unique<StartupHarness>(dataDir);
        if (levelIndex >= 0) Configs::LevelIndex = levelIndex;
        StartupHarness::PastTheFirstLevel();
        EXPECT_TRUE(h->EnterUntilPlay());
        return h;
    }
    // The header's avatar, then the edit panel.
    static ChooseAvatarGrid& OpenEditor(StartupHarness& h) {
        h.TapUi(*FindVisibleButton("Avatar"));
        // The assistant's instance alone is not enough: the edit button must also be visible,
        // because the tap below dereferences what FindVisibleButton returns. The extra steps after
        // it give the panel time to settle before the pointer lands.
        EXPECT_TRUE(h.StepUntil(
            [] { return UserProfileAssistant::Instance() && FindVisibleButton("BtnEditProfile"); }, 120));
        h.Step(30);
        h.TapUi(*FindVisibleButton("BtnEditProfile"));
        h.Step(40);
        return *ChooseAvatarGrid::Instance();
    }
    static AvatarLabelItem* Cell(int id) {
        // Avatar ids start at 1 and the list's indexes at 0, so id 5 is view 4. A recycling list
        // has views just for the rows near the visible part, so the result can be null and a
        // caller scrolls to a far id first.
        engine::GameObject* view = ChooseAvatarGrid::Instance()->grid->FindView(id - 1);
        return view ? view->GetComponent<AvatarLabelItem>() : nullptr;
    }
    // Types text into the name box as a player would: a tap on it, the old name erased, the text, Enter.
    static void TypeName(StartupHarness& h, const std::string& text) {
        ChooseAvatarGrid& editor = *ChooseAvatarGrid::Instance();
        h.TapUi(*editor.ipfUserName);
        // A failed assertion here leaves just this helper, not the test that called it, so the
        // caller's checks still run and report too.
        ASSERT_TRUE(editor.ipfUserName->IsFocused());
        // Thirty is more than the twenty characters that the box holds, so the old name is gone
        // whatever its length. The steps after it let the erasing be handled before the new text
        // is queued.
        for (int i = 0; i < 30; ++i) engine::TextInput::QueueKey(engine::TextKey::Backspace);
        h.Step(2);
        engine::TextInput::QueueText(text);
        h.Step(2);
        // Enter is what commits the name. Before it, the typed text is just the content of the
        // box.
        engine::TextInput::QueueKey(engine::TextKey::Enter);
        h.Step(2);
    }

    std::filesystem::path dataDir;
};

TEST_F(HomeProfileTest, AfterTheFirstLevelTwoAvatarsAreOpenAndALockedOneTellsItsLevel) {
    auto h = Boot();
    ChooseAvatarGrid& editor = OpenEditor(*h);
    EXPECT_EQ(UserProfileAssistant::Instance()->txtLevel->GetText(), "2");
    for (int id = 1; id <= 17; ++id) {
        SCOPED_TRACE(id);
        // Index 16 is id 17, the one cell here that needs scrolling into view. The comma keeps the
        // step under the same condition, so the list has a frame to bind the row before Cell asks
        // for it.
        if (id == 17) editor.grid->ScrollTo(16), h->Step(2);
        AvatarLabelItem* cell = Cell(id);
        ASSERT_NE(cell, nullptr);
        // With level 2 as the next one, avatar 1 is the chosen one, avatar 2 is open and ids 3 to
        // 17 are locked. The lock picture has to agree with the status in each cell.
        const AvatarStatus expected = id == 1   ? AvatarStatus::Selected
                                      : id == 2 ? AvatarStatus::Normal
                                                : AvatarStatus::Locked;
        EXPECT_EQ(cell->avatarStatus, expected);
        EXPECT_EQ(cell->lock->IsActiveSelf(), expected == AvatarStatus::Locked);
    }
    // The scroll to the end may have given the view of id 5 to another row, so the list goes back
    // to the top before that cell is looked up and tapped.
    editor.grid->ScrollTo(0);
    h->Step(2);
    h->TapUi(*Cell(5));
    h->Step(30);
    ASSERT_TRUE(Cell(5)->toolTip->isShow);
    EXPECT_EQ(Cell(5)->toolTip->GetGameObject().GetComponentInChildren<engine::Text>()->GetText(),
              "Unlock at level 5");
    EXPECT_EQ(static_cast<std::string>(UserInfo::avatar), "1") << "a locked avatar is not taken";
}

TEST_F(HomeProfileTest, PickingAnAvatarUpdatesEveryPictureAtOnceAndSurvivesARestart) {
    {
        // The inner scope destroys this harness before the second one boots, so the later checks
        // read what was saved and not what is still in memory.
        auto h = Boot();
        OpenEditor(*h);
        h->TapUi(*Cell(2));
        EXPECT_EQ(static_cast<std::string>(UserInfo::avatar), "2");
        const auto picture = ResourceSpite::Avatar("2");
        // Without this guard a picture that failed to load would equal three images that have no
        // sprite, and the comparisons below would pass for nothing.
        ASSERT_TRUE(picture);
        EXPECT_EQ(HeaderUIManager::Instance()->imgAvatar->GetSprite(), picture);
        EXPECT_EQ(UserProfileAssistant::Instance()->imgAvatar->GetSprite(), picture);
        EXPECT_EQ(ChooseAvatarGrid::Instance()->avatar->GetSprite(), picture);
        EXPECT_EQ(Cell(2)->avatarStatus, AvatarStatus::Selected);
        EXPECT_EQ(Cell(1)->avatarStatus, AvatarStatus::Normal);
        EXPECT_FALSE(Cell(1)->selected->IsActiveSelf());
    }
    {
        auto h = Boot(2);  // two levels won: level 3 is next
        // Checked before the editor opens, so the header must have restored the picture on its own
        // at the start.
        EXPECT_EQ(HeaderUIManager::Instance()->imgAvatar->GetSprite(), ResourceSpite::Avatar("2"));
        OpenEditor(*h);
        EXPECT_EQ(Cell(2)->avatarStatus, AvatarStatus::Selected);
        EXPECT_EQ(Cell(3)->avatarStatus, AvatarStatus::Normal) << "avatar 3 opens at level 3";
        EXPECT_EQ(Cell(4)->avatarStatus, AvatarStatus::Locked);
    }
}

TEST_F(HomeProfileTest, ANameIsKeptOnlyWhenLongerThanTwoCharactersAndNeverBreaksSavedProgress) {
    auto h = Boot();
    const std::string first = UserInfo::UserName();
    // rfind with position 0 can match just at the very start, so this asks for a generated name
    // that begins with the word, not one that contains it.
    ASSERT_EQ(first.rfind("Player", 0), 0u);
    ChooseAvatarGrid& editor = OpenEditor(*h);
    struct Case {
        const char* typed;
        const char* kept;  // empty: the name before stays
    };
    const std::string twenty = "ABCDEFGHIJKLMNOPQRST";
    // The order matters, because a refused entry leaves the name of the entry before it: after
    // "Ann" comes the twenty-letter name, and "A\nB" leaves the Arabic one. Length counts
    // characters and not bytes, so three emoji of four bytes each pass. Control characters go
    // before the count: "A\nB" becomes two letters and is refused, while "Bo\tb\x1b" becomes "Bob"
    // and is kept.
    const Case cases[] = {
        {"", ""},
        {"A", ""},
        {"Al", ""},
        {"Ann", "Ann"},
        {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRST"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXY", "ABCDEFGHIJKLMNOPQRST"},  // the box stops at 20
        {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80",
         "\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80"},
        {"\xD8\xB3\xD8\xA7\xD8\xB1\xD8\xA9", "\xD8\xB3\xD8\xA7\xD8\xB1\xD8\xA9"},  // Arabic, four letters
        {"A\nB", ""},                                                              // two letters once cleaned
        {"Bo\tb\x1b", "Bob"},
        {"<b>Ed</b>", "<b>Ed</b>"},  // kept as typed and drawn as plain text
    };
    std::string stored = first;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TypeName(*h, c.typed);
        // An empty kept field means refusal, so stored stays what it was and the checks below
        // prove that the box, the profile and the saved name all fell back to it.
        if (*c.kept) stored = c.kept;
        EXPECT_EQ(UserInfo::UserName(), stored);
        EXPECT_EQ(editor.ipfUserName->GetText(), stored) << "the box shows what is kept";
        EXPECT_EQ(UserProfileAssistant::Instance()->txtName->GetText(), stored);
        EXPECT_FALSE(UserProfileAssistant::Instance()->txtName->GetRichText());
    }
    // While typing, a short name is drawn red with the warning shown.
    h->TapUi(*editor.ipfUserName);
    for (int i = 0; i < 30; ++i) engine::TextInput::QueueKey(engine::TextKey::Backspace);
    // No Enter follows yet, so the warning has to come from the typing itself. "Jo" has two
    // characters; the "e" queued later is added to it and makes three, which clears the warning.
    engine::TextInput::QueueText("Jo");
    h->Step(2);
    EXPECT_TRUE(editor.txtTextUnAvalible->IsActiveSelf());
    EXPECT_GT(editor.ipfUserName->GetTextComponent()->GetColor().r, 0.8f);
    engine::TextInput::QueueText("e");
    h->Step(2);
    EXPECT_FALSE(editor.txtTextUnAvalible->IsActiveSelf());
    engine::TextInput::QueueKey(engine::TextKey::Enter);
    h->Step(2);
    EXPECT_EQ(UserInfo::UserName(), "Joe");
    // The raw stored key is read as well, so the name is known to have reached the preferences and
    // not just the value held by UserInfo.
    EXPECT_EQ(engine::Prefs::GetString("USER_NAME"), "Joe");
}

}  // namespace
