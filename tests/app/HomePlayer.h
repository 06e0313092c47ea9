#pragma once
// A player's moves through the real app that StartupHarness boots: Play from the home screen, a level won
// by tapping through the camera's pick, the home flow's reward popups claimed, and a chapter intro told.
// Functions that ASSERT return early on failure; callers check HasFatalFailure() where they go on.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../game/level_screens/PlayHarness.h"
#include "StartupHarness.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RaycastResult.h"
#include "engine/ui/RectTransform.h"
#include "game/chapter/ChapterCompleteCanvas.h"
#include "game/chapter/ChapterTransitionController.h"
#include "game/chapter/StoryController.h"
#include "game/economy/popups/GifForYouController.h"
#include "game/events/ChessRewardManager.h"
#include "game/events/MenuCrownChallenge.h"
#include "game/foundation/TutorialData.h"
#include "game/foundation/ZorvManager.h"
#include "game/gameplay/GameFlags.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/MatchObject.h"
#include "game/gameplay/UnderBoxController.h"
#include "game/home/MenuController.h"
#include "game/home/RoadMapController.h"

namespace home_play {

using startup_test::FindVisibleButton;
using startup_test::PlayAccepted;
using startup_test::StartupHarness;

// Adverts ready at once and short, so a headless run watches each to its end in a few frames.
inline nlohmann::json QuickAds(const nlohmann::json& patch = nlohmann::json::object()) {
    nlohmann::json ads = {{"initDelaySeconds", 0.0},
                          {"interstitial", {{"loadDelaySeconds", 0.0}, {"countdownSeconds", 0.05}}},
                          {"rewarded", {{"loadDelaySeconds", 0.0}, {"countdownSeconds", 0.05}}},
                          {"impressionDelaySeconds", 0.0}};
    ads.merge_patch(patch);
    return {{"ads", ads}};
}

// Every level tutorial and the home screen's one-time introductions (crown challenge, rating, level race)
// marked done: each has its own test, and a flow under test taps straight through.
inline void SeenTheTutorials() {
    engine::Prefs::SetInt(MenuCrownChallenge::ShowTutCrownKey, 1);
    engine::Prefs::SetInt(MenuController::kRateUsKey, 1);
    engine::Prefs::SetInt("FIRST_LEVEL_10_LEVEL_RACE", 1);
    for (auto* flag : {&TutorialData::IsFinishTutLevel1, &TutorialData::IsFinishTutLevel2,
                       &TutorialData::IsFinishTutLevel3, &TutorialData::IsFinishTutLevel5,
                       &TutorialData::IsFinishTutLevel7, &TutorialData::IsFinishTutLevel9,
                       &TutorialData::IsFinishTutLevel11, &TutorialData::IsFinishTutLevel13,
                       &TutorialData::IsFinishTutLevel17, &TutorialData::IsFinishTutLevel18})
        *flag = true;
}

inline ChapterCompleteCanvas* ClaimableChapterPopup() {
    ChapterCompleteCanvas* popup = engine::FindObjectOfType<ChapterCompleteCanvas>();
    return popup && popup->IsClaimable() ? popup : nullptr;
}

inline ChessRewardManager* ClaimableRewardPopup() {
    ChessRewardManager* popup = engine::FindObjectOfType<ChessRewardManager>();
    return popup && popup->IsClaimable() ? popup : nullptr;
}

// The next chapter's card once its unlock has played: its Help button.
inline engine::Button* UnlockedHelp() {
    StoryController* story = StoryController::Instance();
    if (!story || story->IsRunningNextChapterAnim || !story->newChapterElement) return nullptr;
    StoryChapterElement& card = *story->newChapterElement;
    if (!card.handTutorial || !card.handTutorial->IsActiveInHierarchy()) return nullptr;
    return card.btnHelp->GetComponentInChildren<engine::Button>(false);
}

// One frame's answer to what the home flow puts in front of a player: a story line's Continue, a booster
// announcement's get, a reward popup's claim, a free gift offered for an advert declined. False when
// nothing waited for a tap.
inline bool TakeHomePopup(StartupHarness& h) {
    if (engine::Button* next = startup_test::NextConversationTap()) {
        h.TapUi(*next);
    } else if (engine::Button* get = FindVisibleButton("btnGet")) {
        h.TapUi(*get);
    } else if (ChessRewardManager* reward = ClaimableRewardPopup()) {
        h.TapUi(*reward->btnClaim->GetComponent<engine::RectTransform>());
    } else if (engine::Button* close = FindVisibleButton("BtnClose");
               close && engine::FindObjectOfType<GifForYouController>()) {
        h.TapUi(*close);
    } else {
        return false;
    }
    return true;
}

// The level has started, the splash is gone and the pile has come to rest.
inline bool LevelSettled() {
    GameManager* s = GameManager::instance.Get();
    if (!s || !s->IsPlayStarted() || ZorvManager::Instance->IsSplashActive()) return false;
    for (const auto& m : s->matchObjects)
        if (m && m->rigidbody && !m->rigidbody->IsSleeping()) return false;
    return true;
}

// The road map's Play once a tap at its centre reaches it: the node of the level to play, which moves on
// with each advance, and nothing left over it (an announcement still leaving, the home page fading in).
inline engine::Button* RoadMapPlay() {
    RoadMapController* road = RoadMapController::Instance();
    engine::Button* play = road ? road->PlayButton() : nullptr;
    engine::EventSystem* events = engine::EventSystem::Current();
    if (!play || !play->IsActiveAndEnabled() || !play->IsInteractable() || !events) return nullptr;
    const auto corners = play->GetGameObject().GetComponent<engine::RectTransform>()->GetWorldCorners();
    std::vector<engine::RaycastResult> hits;
    events->RaycastAll({(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f}, hits);
    if (hits.empty()) return nullptr;
    for (const engine::Transform* t = &hits.front().gameObject->GetTransform(); t; t = t->GetParent())
        if (t == &play->GetTransform()) return play;
    return nullptr;
}

// From Play on the home screen to a level at rest; past the first level through the pre-level popup.
inline void PlayFromHome(StartupHarness& h) {
    ASSERT_TRUE(h.StepUntil([] { return PlayAccepted() && RoadMapPlay(); }, 900));
    const bool preLevel = Configs::LevelIndex > 0;
    h.TapUi(*RoadMapPlay());
    if (preLevel) {
        engine::Button* play = nullptr;
        ASSERT_TRUE(h.StepUntil([&] { return (play = FindVisibleButton("btnPlayLevel")) != nullptr; }, 300));
        h.TapUi(*play);
    }
    ASSERT_TRUE(h.StepUntil(LevelSettled, 1200));
}

// Taps the running level to its win: goals first; when none is in reach, the kind the bar holds most of,
// so triples clear it; when nothing is in reach, waits a moment and looks again.
inline void WinByTapping(StartupHarness& h) {
    ASSERT_TRUE(h.StepUntil(LevelSettled, 1200));
    for (int taps = 0; !GameFlags::isWin && taps < 150; ++taps) {
        std::map<std::string, int> inBar;
        for (const auto& m : UnderBoxController::instance->listMatchObject)
            if (m) ++inBar[m->type];
        MatchObject* pick = nullptr;
        int best = -1;
        for (MatchObject* m : play_test::PlayHarness::TappableObjects()) {
            int score = inBar[m->type];
            for (const MatchObjectData& d : GameManager::instance->targetObjects)
                if (d.icon == m->type && d.count > 0) score += 10;
            if (score > best) best = score, pick = m;
        }
        // A special item lying over the last goals is tapped out of the way, as a player would.
        if (!pick) {
            const auto specials =
                play_test::PlayHarness::TappableObjects(GameManager::instance->specialObjects);
            if (!specials.empty()) pick = specials.front();
        }
        // The pile may still be settling after a merge, every object hidden behind another for a moment.
        if (!pick) {
            h.Step(10);
            continue;
        }
        const engine::Vector3 s =
            engine::Camera::Main()->WorldToScreenPoint(pick->GetTransform().GetPosition());
        engine::Input::QueueTap({s.x, s.y});
        h.Step(20);
    }
    ASSERT_TRUE(GameFlags::isWin) << "level " << Configs::LevelIndex + 1 << " was not won";
}

inline void WinTheLevel(StartupHarness& h) {
    PlayFromHome(h);
    if (::testing::Test::HasFatalFailure()) return;
    WinByTapping(h);
}

// Confirms each line of the live chapter intro once it is typed, until its canvas is released. Returns
// the lines confirmed.
inline int TellIntro(StartupHarness& h) {
    int lines = 0;
    for (int frame = 0; frame < 1200 && ChapterTransitionController::instance; ++frame) {
        ChapterTransitionController* canvas = ChapterTransitionController::instance.Get();
        if (engine::Button* next = canvas->btnContinue.Get();
            next && next->GetGameObject().IsActiveInHierarchy()) {
            h.TapUi(*next);
            ++lines;
            continue;
        }
        h.Step();
    }
    return lines;
}

}  // namespace home_play
