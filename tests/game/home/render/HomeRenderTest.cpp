// The home screen booted from the loading screen under a private Xvfb: each page of the pager, the settings
// in English, Arabic and Thai with the language list, the profile with its avatar picker, and the rate-us
// popup. Each picture is saved (to ZORV_SCREENSHOT_DIR when set) and checked where its parts must show.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/App.h"
#include "engine/input/Input.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiImage.h"
#include "game/economy/HeaderUIManager.h"
#include "game/economy/ShopController.h"
#include "game/economy/ShopElementDetails.h"
#include "game/foundation/Configs.h"
#include "game/foundation/LoadingController.h"
#include "game/foundation/UiManager.h"
#include "game/home/AvatarLabelItem.h"
#include "game/home/BottomButton.h"
#include "game/home/ChooseAvatarGrid.h"
#include "game/home/HolderPageController.h"
#include "game/home/LanguagesPopupElement.h"
#include "game/home/MenuController.h"
#include "game/home/RateUsController.h"
#include "game/home/RateUsStarSelect.h"
#include "game/home/SelectHolder.h"
#include "game/home/SettingsPopupManager.h"
#include "game/home/UserProfileAssistant.h"
#include "tests/support/ScreenShare.h"
#include "tests/support/StoryIntros.h"
#include "tests/support/TempDir.h"
#include "tests/support/WindowedAppTest.h"

// AddressSanitizer's runtime looks this function up by name at startup, so it needs C linkage and
// must stay outside the anonymous namespace. It holds for the whole binary, including the other
// render tests linked into it.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

namespace {

using Pixel = engine::Image::Pixel;

using screen_share::ScreenRect;
using screen_share::ShareOf;

// The cap on blue keeps cream out, and the cap on green keeps out paler yellows.
bool Highlight(const Pixel& p) {
    return p.r > 220 && p.g > 170 && p.g < 230 && p.b < 120;
}
// Needs blue under 140 where Cream needs it over 170, so no pixel can count as both.
bool Gold(const Pixel& p) {
    return p.r > 200 && p.g > 150 && p.b < 140;
}
bool Cream(const Pixel& p) {
    return p.r > 230 && p.g > 210 && p.b > 170;
}
// Not grey: an avatar's fur or backdrop.
bool Colourful(const Pixel& p) {
    // The spread between the strongest and weakest channel: (200, 150, 100) gives 100 and passes,
    // any pure grey gives 0.
    return std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) > 60;
}

class HomeRender : public WindowedAppTest {
  protected:
    HomeRender() : WindowedAppTest("zorv-home-render") {}
    // Goes through the real loading scene. The story intros are marked seen and the level is set
    // before the first scene is entered, so home comes up with neither an intro nor the tutorial
    // over it. The wait is capped at 900 frames, and the assertion after it turns a stuck boot
    // into a failure instead of a hang.
    void SetUp() override {
        app::AppOptions o;
        o.scene = "Loading";
        Open(o);
        if (!Opened()) return;
        story_intros::MarkAllSeen();
        // The first level won: before it, the first-game tutorial darkens home.
        Configs::LevelIndex = 1;
        game->EnterFirstScene();
        for (int i = 0; i < 900 && !HomeReady(); ++i) game->RunFrames(1);
        ASSERT_TRUE(HomeReady());
        game->RunFrames(30);
    }
    // Home is ready once the menu scene is active, the loading screen is gone and the menu accepts
    // play. The instance is tested before it is read, since this is polled from the first frame
    // on, before the menu exists.
    bool HomeReady() {
        return game->Scenes().GetActiveScene().GetName() == "Menu" && !LoadingController::instance &&
               MenuController::Instance() && MenuController::Instance()->CanPlayGame;
    }
    engine::Image Shot(const std::string& name) {
        return screen_share::SaveAndCapture(*game->GetRenderer(), data.ScreenshotPath(name));
    }
    // Buttons count from 0: shop, home, stories. The 60 frames let the page change finish before a
    // picture is taken.
    void Select(int button) {
        SelectHolder::Instance()->buttons[static_cast<std::size_t>(button)]->SlectPage();
        game->RunFrames(60);
    }
    // Switches language by clicking its row, as a player would, instead of setting the config. A
    // symbol that no row carries clicks nothing and raises no error here.
    void Language(const std::string& symbol) {
        for (auto* row : game->Scenes().FindObjectsOfType<LanguagesPopupElement>())
            if (row->symbol == symbol) row->ElementClick();
        game->RunFrames(10);
    }
};

TEST_F(HomeRender, TheThreePagesWithTheHighlightUnderTheirButton) {
    struct Case {
        int button;
        const char* file;
    };
    // Home must come first: it is the page shown after boot and is never selected below, so after
    // another page its picture would show the wrong one.
    for (const Case& c :
         {Case{1, "home-page-home.png"}, Case{0, "home-page-shop.png"}, Case{2, "home-page-stories.png"}}) {
        SCOPED_TRACE(c.file);
        if (c.button != 1) Select(c.button);
        const engine::Image image = Shot(c.file);
        for (int b = 0; b < 3; ++b) {
            const engine::Rect cell =
                ScreenRect(*SelectHolder::Instance()->buttons[static_cast<std::size_t>(b)]);
            // A thin strip inside the cell, clear of its edges. A cell of 200 by 100 at the origin
            // gives x from 40 to 160 and y from 4 to 19.
            const engine::Rect low{cell.x + cell.width * 0.2f, cell.y + 4, cell.width * 0.6f,
                                   cell.height * 0.15f};
            // Comparing the two truths checks both directions: the chosen button must have the
            // highlight and the other two must lack it.
            EXPECT_EQ(ShareOf(image, low, Highlight) > 0.3f, b == c.button) << "button " << b;
        }
    }
    // The shop page shows its coin cards.
    Select(0);
    game->RunFrames(30);
    ASSERT_TRUE(HolderPageController::Instance()->shopPage);
    ShopController* shopUi = ShopController::Instance();
    ASSERT_NE(shopUi, nullptr);
    ASSERT_FALSE(shopUi->coinElement.empty());
    shopUi->scroll->SetVerticalNormalizedPosition(0);  // the coin cards close the list
    game->RunFrames(10);
    // Uses the same file name as the shop picture in the loop, so the saved shop picture is the
    // one scrolled to the coin cards.
    const engine::Image shop = Shot("home-page-shop.png");
    engine::Transform* card = shopUi->coinElement.front()->GetTransform().Find("ImgCash");
    ASSERT_NE(card, nullptr);
    EXPECT_GT(ShareOf(shop, ScreenRect(*card->GetGameObject().GetComponent<engine::RectTransform>()), Gold),
              0.2f);
}

TEST_F(HomeRender, TheSettingsInEnglishArabicAndThaiAndTheLanguageList) {
    // Nothing waits on the task itself; the frames run next carry it forward, so the popup can
    // only be looked up after them.
    UiManager::instance->LoadSetting().Forget();
    game->RunFrames(60);
    ASSERT_NE(SettingsPopupManager::Instance(), nullptr);
    SettingsPopupManager& settings = *SettingsPopupManager::Instance();
    const engine::Image en = Shot("settings-en.png");
    EXPECT_GT(ShareOf(en, ScreenRect(*settings.mainPanel->GetComponent<engine::RectTransform>()), Cream),
              0.4f);
    settings.ShowLanguagePopup();
    game->RunFrames(30);
    // Saved for viewing only, nothing is measured in it.
    Shot("settings-language-list.png");
    // The list is reopened for each language because the pass before closed it, and closed again
    // before the picture so that the settings panel itself is what shows.
    for (const char* symbol : {"ar", "th"}) {
        settings.ShowLanguagePopup();
        game->RunFrames(20);
        Language(symbol);
        settings.CloseLanguagePopup();
        game->RunFrames(30);
        Shot(std::string("settings-") + symbol + ".png");
    }
    Language("en");
}

TEST_F(HomeRender, TheProfileAndTheAvatarPicker) {
    // Set before the profile opens, so that the picker is built from this level.
    Configs::LevelIndex = 5;  // level 6 next: avatars 1 to 6 open, the rest locked
    HeaderUIManager::openProfile();
    game->RunFrames(60);
    ASSERT_NE(UserProfileAssistant::Instance(), nullptr);
    UserProfileAssistant& profile = *UserProfileAssistant::Instance();
    const engine::Image shown = Shot("profile.png");
    EXPECT_GT(ShareOf(shown, ScreenRect(*profile.imgAvatar), Colourful), 0.3f) << "no avatar picture";
    profile.ShowEditProfile();
    game->RunFrames(60);
    const engine::Image picker = Shot("avatar-picker.png");
    // Avatar ids start at 1 and grid rows at 0, so id 10 is row 9. The view is used without a null
    // check, so ask only for avatars the grid is showing.
    auto cell = [](int id) {
        return ChooseAvatarGrid::Instance()->grid->FindView(id - 1)->GetComponent<AvatarLabelItem>();
    };
    EXPECT_GT(ShareOf(picker, ScreenRect(*cell(2)->imgAvatar), Colourful), 0.3f)
        << "an open avatar in full colour";
    // Avatar 10 lies beyond the six open ones, while avatar 2 above lies within them.
    EXPECT_GT(ShareOf(picker, ScreenRect(*cell(10)->lock->GetComponent<engine::UiImage>()), Gold), 0.2f)
        << "a locked avatar wears its lock";
}

TEST_F(HomeRender, TheRateUsPopupWithFiveStarsChosen) {
    UiManager::instance->ShowRateUs().Forget();
    game->RunFrames(60);
    ASSERT_TRUE(RateUsController::instance);
    // Stars count from 0, so 4 is the fifth. The loop below then expects the earlier stars to be
    // lit along with it.
    RateUsController::instance->SetStarClick(4);
    game->RunFrames(20);
    const engine::Image image = Shot("rate-us.png");
    for (const auto& star : RateUsController::instance->stars)
        EXPECT_GT(ShareOf(image, ScreenRect(*star), Gold), 0.2f) << "star " << star->index << " is not lit";
}

}  // namespace
