// The settings popup in the real app booted headless, opened from the header and tapped through the real
// pointer path: the switches change what they name and survive a restart, the language list switches every
// text of the home screen (Arabic laid out right to left) and the choice is kept, and the version line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "StartupHarness.h"
#include "engine/audio/AudioSource.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Transform.h"
#include "engine/text/FontLibrary.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/foundation/Configs.h"
#include "game/foundation/LanguageLoader.h"
#include "game/foundation/SoundController.h"
#include "game/foundation/TextFontManager.h"
#include "game/home/BottomButton.h"
#include "game/home/LanguagesPopupElement.h"
#include "game/home/MenuController.h"
#include "game/home/SelectHolder.h"
#include "game/home/SettingsPopupManager.h"
#include "game/level_screens/SettingPopupSwitchButton.h"
#include "game/services/NotificationController.h"

namespace {

using startup_test::FindVisibleButton;
using startup_test::FreshDir;
using startup_test::StartupHarness;

// Expected captions are read from the language files in the source tree, so the tests need no edit
// when a translation changes. A missing key makes at throw, which fails the test instead of
// comparing against an empty string.
std::string Shipped(const std::string& symbol, const std::string& key) {
    std::ifstream in(std::filesystem::path(ZORV_SOURCE_DIR) / "assets/Localization/Zorv" /
                     (symbol + ".json"));
    return nlohmann::json::parse(in).at(key).get<std::string>();
}

// Tests restart the app by booting twice on the same data folder. The folder goes away with the
// fixture, so a language or a switch chosen in one test cannot reach the next.
class HomeSettingsTest : public ::testing::Test {
  protected:
    HomeSettingsTest() : dataDir(FreshDir("home-settings")) {}
    ~HomeSettingsTest() override { std::filesystem::remove_all(dataDir); }

    // The settings are handed to the harness before anything starts, which is how a test changes
    // the device that the app believes it runs on.
    std::unique_ptr<StartupHarness> Boot(const nlohmann::json& settings = {}) {
        auto h = std::make_unique<StartupHarness>(dataDir, settings);
        StartupHarness::PastTheFirstLevel();
        EXPECT_TRUE(h->EnterUntilPlay());
        return h;
    }
    // Taps the header's settings button and waits for the popup.
    static SettingsPopupManager& Open(StartupHarness& h) {
        h.TapUi(*FindVisibleButton("BtnSetting"));
        // The popup's instance can exist before its rows can be used, so a visible switch is
        // awaited as well. The further steps let the opening finish before a test taps.
        EXPECT_TRUE(h.StepUntil(
            [] { return SettingsPopupManager::Instance() && FindVisibleButton("MusicSwitch"); }, 120));
        h.Step(30);
        return *SettingsPopupManager::Instance();
    }
    // Back from the language list first, as a player would.
    static void Close(StartupHarness& h) {
        // The back button is visible just when the language list is open, so this step is skipped
        // for a test that never went there.
        if (engine::Button* back = FindVisibleButton("BtnBack")) h.TapUi(*back);
        h.Step(30);
        h.TapUi(*FindVisibleButton("BtnClose"));
        // Waits until the instance is gone, because the next Open would otherwise find the old
        // popup still there and take it for the new one.
        EXPECT_TRUE(h.StepUntil([] { return !SettingsPopupManager::Instance(); }, 600));
    }
    // Null while the list is closed or when no row has the symbol. The tests use the null as their
    // sign that the list has not appeared yet.
    static LanguagesPopupElement* Row(const std::string& symbol) {
        for (auto* row : engine::SceneManager::Current()->FindObjectsOfType<LanguagesPopupElement>())
            if (row->symbol == symbol) return row;
        return nullptr;
    }
    // The middle entry of the bottom bar serves as the sample of home screen text, since its
    // caption must follow a language change made inside the popup.
    static std::string HomeCaption() { return SelectHolder::Instance()->buttons[1]->txt_lable->GetText(); }

    std::filesystem::path dataDir;
};

TEST_F(HomeSettingsTest, EachSwitchChangesItsChannelAndTheChoiceSurvivesARestart) {
    {
        auto h = Boot();
        SettingsPopupManager& settings = Open(*h);
        EXPECT_TRUE(settings.musicSwitchButton->GetState());
        EXPECT_TRUE(settings.soundSwitchButton->GetState());
        EXPECT_FALSE(FindVisibleButton("VibrationSwitch")) << "this device has no haptics";
        EXPECT_EQ(settings.txt_ver->GetText(), "v_1.0.0_") << "the desktop bridge has no user agent";

        h->TapUi(*FindVisibleButton("MusicSwitch"));
        h->TapUi(*FindVisibleButton("SoundSwitch"));
        h->TapUi(*FindVisibleButton("NotificationSwitch"));
        EXPECT_FALSE(settings.musicSwitchButton->GetState());
        EXPECT_TRUE(SoundController::instance->bgmAudioSource->IsMuted()) << "the music stops";
        // The presence of the key means off, as its name says. A fresh player has neither key, and
        // both switches start on.
        EXPECT_TRUE(engine::Prefs::HasKey("TURN_OFF_MUSIC"));
        EXPECT_TRUE(engine::Prefs::HasKey("TURN_OFF_SOUND"));
        EXPECT_FALSE(static_cast<bool>(NotificationController::isOn)) << "the reminders are cancelled";
        Close(*h);
    }
    auto h = Boot();
    // Checked before the popup opens, so the start of the app itself must have applied the saved
    // choice and not the switch when it was drawn.
    EXPECT_TRUE(SoundController::instance->bgmAudioSource->IsMuted())
        << "the music stays off after a restart";
    SettingsPopupManager& settings = Open(*h);
    EXPECT_FALSE(settings.musicSwitchButton->GetState());
    EXPECT_FALSE(settings.soundSwitchButton->GetState());
    EXPECT_FALSE(settings.notificationSwitchButton->GetState());
    // The permission was not withdrawn in this test, so one tap is enough to turn the reminders on
    // again.
    h->TapUi(*FindVisibleButton("NotificationSwitch"));
    EXPECT_TRUE(static_cast<bool>(NotificationController::isOn))
        << "turned on again with the permission there";
}

TEST_F(HomeSettingsTest, RemindersStoredOnWithoutThePermissionShowOffAndOpenTheSystemSettingsEachTime) {
    { auto h = Boot(); }
    // The player took the permission back in the system settings between two runs.
    const std::filesystem::path state = dataDir / "notifications.json";
    // The first run has left its notification state in this file. Just the permission is changed,
    // so the player's own choice stays on while the system says no.
    nlohmann::json saved = nlohmann::json::parse(std::ifstream(state));
    saved["permission"] = "denied";
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before the next start reads it.
    std::ofstream(state) << saved.dump();

    // Asking again must not help here, so the device is set to refuse. Otherwise a new request
    // could grant the permission and the switch would show on.
    auto h = Boot({{"notifications", {{"permissionGrantedWhenAsked", false}}}});
    // Counts the log lines that mention a request for the system settings. The comparison adds 1
    // for a line that does and 0 for one that does not, and a log that cannot be opened gives 0.
    auto appSettingsRequests = [&] {
        std::ifstream log(dataDir / "notifications.jsonl");
        int count = 0;
        for (std::string line; std::getline(log, line);)
            count += line.find("appSettings") != std::string::npos;
        return count;
    };
    // The log may already hold requests from earlier in the run, so the loop measures from here:
    // one more after the first opening, two more after the second.
    const int before = appSettingsRequests();
    for (int opening = 1; opening <= 2; ++opening) {
        SettingsPopupManager& settings = Open(*h);
        EXPECT_FALSE(settings.notificationSwitchButton->GetState());
        EXPECT_EQ(appSettingsRequests(), before + opening);
        Close(*h);
    }
    // The switch shows off because of the permission, yet the saved choice must not be turned off
    // by it. The default of 1 makes an absent key read as on too.
    EXPECT_EQ(engine::Prefs::GetInt(NotificationController::NOTIFICATION_KEY, 1), 1)
        << "the stored choice stays";
}

TEST_F(HomeSettingsTest, EveryLanguageRelaysTheHomeScreenWithNoMissingGlyphAndArabicReadsRightToLeft) {
    auto h = Boot();
    SettingsPopupManager& settings = Open(*h);
    // The caption is reached from its switch through their shared parent, so both belong to the
    // same row. The two references are held through all the language changes, which update this
    // row in place.
    engine::RectTransform& label = *settings.musicSwitchButton->GetTransform()
                                        .GetParent()
                                        ->Find("TxtName")
                                        ->GetGameObject()
                                        .GetComponent<engine::RectTransform>();
    engine::RectTransform& knob = *settings.musicSwitchButton->GetComponent<engine::RectTransform>();
    // Arabic stands between French and Chinese, so the row must be mirrored and then turned back.
    // English comes last and has to replace the other texts as well.
    for (const char* symbol : {"fr", "ar", "zh", "id", "pt", "es", "th", "vi", "en"}) {
        SCOPED_TRACE(symbol);
        h->TapUi(*FindVisibleButton("BtnLanguage"));
        ASSERT_TRUE(h->StepUntil([] { return Row("fr") != nullptr; }, 60));
        h->Step(30);
        h->TapUi(*Row(symbol));
        h->Step(10);
        EXPECT_EQ(static_cast<std::string>(Configs::CurrentLanguage), symbol);
        // All rows are checked and not just the tapped one, because the tick of the language
        // before must have gone.
        for (auto* row : engine::SceneManager::Current()->FindObjectsOfType<LanguagesPopupElement>())
            EXPECT_EQ(row->IsChecked(), row->symbol == symbol) << row->symbol;
        h->TapUi(*FindVisibleButton("BtnBack"));
        h->Step(30);

        EXPECT_EQ(HomeCaption(), Shipped(symbol, "home"));
        EXPECT_EQ(label.GetGameObject().GetComponent<engine::Text>()->GetText(), Shipped(symbol, "music"));
        for (engine::Text* text : engine::SceneManager::Current()->FindObjectsOfType<engine::Text>()) {
            // The layout is rebuilt before its count is read, so the number belongs to the current
            // text and fonts and not to an earlier language.
            text->ForceMeshUpdate();
            EXPECT_EQ(text->GetLayout().missingGlyphs, 0)
                << text->GetGameObject().GetName() << " " << text->GetText();
        }
        // In Arabic the labels of the settings rows stand on the right and their switches on the left.
        const bool rtl = std::string(symbol) == "ar";
        // Both directions are tested: in Arabic the caption's x must be positive and the switch's
        // negative, and in the other eight languages neither may be so.
        EXPECT_EQ(label.GetAnchoredPosition().x > 0, rtl);
        EXPECT_EQ(knob.GetAnchoredPosition().x < 0, rtl);
    }
}

TEST_F(HomeSettingsTest, TheChosenLanguageIsKeptAcrossARestartAndOnlyChineseKeepsItsFallbackFont) {
    // Looks for the Chinese font among the fallbacks in use at the moment of the call, so the same
    // lambda can serve before and after a change of language.
    auto chineseFontLoaded = [] {
        for (const auto& font : engine::FontLibrary::Fallbacks())
            if (font == TextFontManager::LoadChineseFont()) return true;
        return false;
    };
    {
        auto h = Boot();
        Open(*h);
        h->TapUi(*FindVisibleButton("BtnLanguage"));
        ASSERT_TRUE(h->StepUntil([] { return Row("zh") != nullptr; }, 60));
        h->Step(30);
        h->TapUi(*Row("zh"));
        h->Step(10);
        Close(*h);
        EXPECT_TRUE(chineseFontLoaded());
        EXPECT_EQ(HomeCaption(), Shipped("zh", "home"));
    }
    auto h = Boot();
    // The second start reads the language from the saved data. The caption below it shows that the
    // texts were loaded in it too, and not just the setting.
    EXPECT_EQ(static_cast<std::string>(Configs::CurrentLanguage), "zh");
    EXPECT_EQ(HomeCaption(), Shipped("zh", "home"));
    Open(*h);
    h->TapUi(*FindVisibleButton("BtnLanguage"));
    ASSERT_TRUE(h->StepUntil([] { return Row("fr") != nullptr; }, 60));
    h->Step(30);
    h->TapUi(*Row("fr"));
    h->Step(10);
    Close(*h);
    // Leaving Chinese must take its font out of the fallback list during the same run, with no
    // restart between.
    EXPECT_FALSE(chineseFontLoaded());
    EXPECT_EQ(HomeCaption(), Shipped("fr", "home"));
}

}  // namespace
