// The lighthouse chapter's scripted intro cinematic on the real app booted headless: its animation's
// events carry the script to its end, after which the intro conversation follows; Skip ends it at once
// for the home flow, and nothing of the script acts on it after the skip.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "StartupHarness.h"
#include "engine/assets/AssetSystem.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/WorldText.h"
#include "game/chapter/ChapterTransitionController.h"
#include "game/cinema/CinematicManager.h"
#include "game/cinema/Story6IntroManager.h"
#include "game/cinema/Story6OutroManager.h"
#include "game/foundation/Configs.h"
#include "game/story/StoriesManager.h"

namespace {

namespace fs = std::filesystem;
using startup_test::FreshDir;
using startup_test::StartupHarness;

constexpr int kMenuFrames = 900;
// Chapter 6 ("The Lighthouse Lamp") starts at level 171 with its skeleton intro.
constexpr int kLighthouseFirstLevel = 170;

Story6IntroManager* Intro() {
    CinematicManager* cinema = CinematicManager::Instance();
    return cinema ? dynamic_cast<Story6IntroManager*>(cinema->spineCinematic.Get()) : nullptr;
}

bool Playing() {
    CinematicManager* cinema = CinematicManager::Instance();
    return cinema && cinema->IsPlayingCinematic();
}

// The event names of an animation in the shipped skeleton, one per key.
std::vector<std::string> EventsOf(const std::string& animation) {
    std::ifstream in(fs::path(ZORV_SOURCE_DIR) / "assets/ZorvResources/Skeletons/Story6Cinematic.json");
    const nlohmann::json skeleton = nlohmann::json::parse(in);
    std::vector<std::string> names;
    for (const auto& a : skeleton.at("animations"))
        if (a.at("name") == animation)
            for (const auto& e : a.at("events")) names.push_back(e.at("name").get<std::string>());
    return names;
}

template <typename Names>
int Qualifying(const std::vector<std::string>& events, const Names& names) {
    return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const std::string& e) {
        return std::find(names.begin(), names.end(), e) != names.end();
    }));
}

class ChapterCinematicTest : public ::testing::Test {
  protected:
    ChapterCinematicTest() : dataDir(FreshDir("chapter-cinematic")) {}
    ~ChapterCinematicTest() override { fs::remove_all(dataDir); }

    void StartAtLighthouse(StartupHarness& h) {
        Configs::LevelIndex = kLighthouseFirstLevel;
        StartupHarness::ForgetStoryIntros();
        h.Enter();
        ASSERT_TRUE(h.StepUntil([] { return Intro() && Playing(); }, kMenuFrames));
    }

    fs::path dataDir;
};

TEST(ChapterCinematicContent, EverySkeletonTransitionHasItsTemplateAndTheEventsItsScriptWaitsFor) {
    // The intro waits for seven events (steps 6 to 12), the outro for two.
    EXPECT_EQ(Qualifying(EventsOf(Story6IntroManager::kAnimation), Story6IntroManager::kEvents), 7);
    EXPECT_EQ(Qualifying(EventsOf(Story6OutroManager::kAnimation), Story6OutroManager::kEvents), 2);
    for (const std::string_view name : Story6IntroManager::kEvents)
        EXPECT_GE(Qualifying(EventsOf(Story6IntroManager::kAnimation), std::array{name}), 1) << name;
}

TEST_F(ChapterCinematicTest, TheAnimationsEventsCarryTheScriptToItsEndAndTheConversationFollows) {
    StartupHarness h(dataDir);
    StartAtLighthouse(h);
    engine::Camera* camera = engine::Camera::Main();
    float closest = 5, atEnd = 0;
    bool boySpoke = false, girlSpoke = false;
    ASSERT_TRUE(h.StepUntil(
        [&] {
            if (Story6IntroManager* live = Intro()) {
                closest = std::min(closest, camera->GetOrthographicSize());
                boySpoke = boySpoke || (live->txt_boy_chat && !live->txt_boy_chat->GetText().empty());
                girlSpoke = girlSpoke || (live->txt_girl_chat && !live->txt_girl_chat->GetText().empty());
            }
            if (!Playing()) return true;
            atEnd = camera->GetOrthographicSize();
            return false;
        },
        60 * 30))
        << "the 23 s animation fires every event the script waits for";
    EXPECT_FLOAT_EQ(closest, 3) << "the close-up on the keepers";
    EXPECT_TRUE(boySpoke);
    EXPECT_TRUE(girlSpoke);
    EXPECT_FLOAT_EQ(atEnd, 5) << "the script ends on the resting framing";
    h.Step(2);
    EXPECT_EQ(Intro(), nullptr) << "the cinematic released itself";
    ASSERT_TRUE(h.StepUntil([] { return bool(ChapterTransitionController::instance); }, 120))
        << "the intro's lines follow the cinematic";
}

TEST_F(ChapterCinematicTest, SkipEndsItForTheHomeFlowAndNoLaterStepActs) {
    StartupHarness h(dataDir);
    StartAtLighthouse(h);
    // Past the close-up's event, while the keepers talk.
    ASSERT_TRUE(
        h.StepUntil([] { return Intro() && engine::Camera::Main()->GetOrthographicSize() < 3.2f; }, 60 * 10));
    Story6IntroManager* intro = Intro();
    ASSERT_TRUE(intro->btnSkip && intro->btnSkip->IsActiveSelf()) << "Skip is offered 3 s in";
    engine::Button* skip = intro->btnSkip->GetComponent<engine::Button>();
    h.TapUi(*skip);
    EXPECT_FALSE(Playing()) << "the home flow may go on from the press";
    // Under the cover for 1 s, the camera holds where the skip found it: the script's moves are stopped.
    const float atSkip = engine::Camera::Main()->GetOrthographicSize();
    h.Step(50);
    EXPECT_FLOAT_EQ(engine::Camera::Main()->GetOrthographicSize(), atSkip);
    int framesToConversation = 53;  // the tap's frames and the hold above
    bool movedAfterReset = false;
    ASSERT_TRUE(h.StepUntil(
        [&] {
            // From 1 s on, the skip has put the camera back; nothing of the script moves it again.
            if (Intro() && framesToConversation > 63)
                movedAfterReset = movedAfterReset || engine::Camera::Main()->GetOrthographicSize() != 5;
            ++framesToConversation;
            return bool(ChapterTransitionController::instance);
        },
        180));
    EXPECT_FALSE(movedAfterReset);
    // 1 s under the cover, the camera put back, the cover's 0.35 s fade, then the end.
    EXPECT_GE(framesToConversation, 75);
    EXPECT_EQ(Intro(), nullptr) << "the skip released the cinematic";
}

}  // namespace
