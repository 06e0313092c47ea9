// A quest's closing conversation drawn under a private Xvfb over the zoomed chapter scene, one line in
// English, one in Arabic and one in Thai: the letterbox bars, the speaker's picture, the name plate and the
// typed line in the speech box with Continue. Each picture is saved (to ZORV_SCREENSHOT_DIR when set) and
// checked where its parts must show.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasGroup.h"
#include "game/foundation/Configs.h"
#include "game/foundation/LanguageLoader.h"
#include "game/foundation/ZorvManager.h"
#include "game/home/HolderPageController.h"
#include "game/home/MenuController.h"
#include "game/home/StoryMaskController.h"
#include "game/story/StoriesManager.h"
#include "tests/support/ScreenShare.h"
#include "tests/support/TempDir.h"
#include "tests/support/WindowedAppTest.h"

// Leak checks are off in this binary: see the home render test beside it.

namespace {

using Pixel = engine::Image::Pixel;
using screen_share::ScreenRect;
using screen_share::ShareOf;

bool Dark(const Pixel& p) {
    return std::max({p.r, p.g, p.b}) < 60;
}
bool Cream(const Pixel& p) {
    return p.r > 230 && p.g > 210 && p.b > 170;
}
bool Ink(const Pixel& p) {
    return p.r < 150 && p.g < 110 && p.b < 90;
}
bool Colourful(const Pixel& p) {
    return std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) > 60;
}

class DialogueRender : public WindowedAppTest {
  protected:
    DialogueRender() : WindowedAppTest("zorv-dialogue-render") {}
    void SetUp() override {
        app::AppOptions o;
        o.level = 3;  // the first chapter's intro is behind the player
        Open(o);
        if (!Opened()) return;
        game->EnterFirstScene();
        for (int i = 0; i < 900 && !HomeReady(); ++i) game->RunFrames(1);
        ASSERT_TRUE(HomeReady());
    }
    static bool HomeReady() {
        MenuController* menu = MenuController::Instance();
        return menu && menu->CanPlayGame;
    }
    template <typename P>
    bool RunUntil(P predicate, int limit) {
        for (int i = 0; i < limit && !predicate(); ++i) game->RunFrames(1);
        return predicate();
    }
    void Language(const std::string& symbol) {
        Configs::CurrentLanguage = symbol;
        LanguageLoader::Instance->ApplyLanguage();
        game->RunFrames(10);
    }
};

TEST_F(DialogueRender, ALineInEnglishArabicAndThaiWithItsSpeakerOverTheChapterScene) {
    const Chapter& chapter = StoriesManager::Instance->GetCurrentChapter();
    // The door's line, Oren's answer when the cottage is done, and the walls' line.
    const std::vector<Conversation> lines = {chapter.Quests.at(0).conversation_end.at(0),
                                             chapter.Quests.at(4).conversation_end.at(1),
                                             chapter.Quests.at(2).conversation_end.at(0)};
    // Played as after a delivery: the home page steps aside for it.
    ZorvManager::Instance->onHideAllUI.Invoke();
    StoryMaskController& mask = *StoryMaskController::instance;
    mask.RunConversation(lines, [] {});
    ConversationView& view = *mask.view;

    const std::vector<std::string> languages = {"en", "ar", "th"};
    for (std::size_t i = 0; i < languages.size(); ++i) {
        SCOPED_TRACE(languages[i]);
        Language(languages[i]);
        if (i > 0) mask.ContinueClick();
        ASSERT_TRUE(RunUntil([&] { return view.btnContinue->GetGameObject().IsActiveInHierarchy(); }, 400));
        game->RunFrames(40);  // the button's pop settles
        EXPECT_EQ(view.txtDialogue->GetText(), lines[i].languageDialogue.GetText());
        const engine::Image image = screen_share::SaveAndCapture(
            *game->GetRenderer(), data.ScreenshotPath("dialogue-line-" + languages[i] + ".png"));

        engine::Rect top = ScreenRect(*view.mask_top);
        EXPECT_GT(top.height, 20);
        EXPECT_GT(ShareOf(image, top, Dark), 0.9f) << "the letterbox bar";
        EXPECT_GT(ShareOf(image, ScreenRect(*view.chatBox), Cream), 0.4f) << "the speech box";
        EXPECT_GT(ShareOf(image, ScreenRect(*view.txtDialogue), Ink), 0.02f) << "the typed line";
        EXPECT_GT(ShareOf(image, ScreenRect(*view.imgCharacter), Colourful), 0.3f) << "the speaker";
        EXPECT_TRUE(view.btnContinue->GetGameObject().IsActiveInHierarchy());
        const auto* page =
            HolderPageController::Instance()->pageView[2].rectTransform->GetComponent<engine::CanvasGroup>();
        ASSERT_NE(page, nullptr);
        EXPECT_FLOAT_EQ(page->GetAlpha(), 0) << "the home page with its road map stepped aside";
    }
}

}  // namespace
