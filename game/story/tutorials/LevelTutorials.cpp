/*
 * Connects gameplay and pre-level events to the level tutorials. Connect stores handlers in
 * TutorialLink, and each handler looks up the tutorial's Instance when its event fires, so a
 * tutorial that isn't loaded is simply skipped. No state is kept here. Tutorial tasks are started
 * with Forget, so a handler never waits for an animation to finish.
 */
#include "game/story/tutorials/LevelTutorials.h"

#include "game/foundation/Configs.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/MatchObject.h"
#include "game/gameplay/TutorialLink.h"
#include "game/level_screens/BoostController.h"
#include "game/story/tutorials/TuturialLevel1.h"
#include "game/story/tutorials/TuturialLevel11.h"
#include "game/story/tutorials/TuturialLevel13.h"
#include "game/story/tutorials/TuturialLevel17.h"
#include "game/story/tutorials/TuturialLevel18.h"
#include "game/story/tutorials/TuturialLevel2.h"
#include "game/story/tutorials/TuturialLevel3.h"
#include "game/story/tutorials/TuturialLevel5.h"
#include "game/story/tutorials/TuturialLevel7.h"
#include "game/story/tutorials/TuturialLevel9.h"

namespace {

// Must run before RunTut_TapObject, which reads targetObject before its first wait. Without a
// session the target stays as it was, and a tutorial left with no target is ended by its own
// Update.
template <typename T>
void TakeTarget(T& tutorial) {
    if (GameManager* session = GameManager::instance.Get()) tutorial.targetObject = session->tutorialTarget;
}

// The first loaded tutorial in the chain starts and the rest are not considered. Levels 5, 11 and
// 13 are absent because other hooks show them.
void RunTutorialOnStartGame() {
    if (TuturialLevel1* t = TuturialLevel1::Instance.Get()) {
        // The list has to be in place before the task starts, since the task lays out the objects
        // from it straight away.
        if (GameManager* session = GameManager::instance.Get())
            t->matchObjectsHighlight = session->tutorialHighlight;
        t->RunTut_Tap3Object().Forget();
    } else if (TuturialLevel2* t2 = TuturialLevel2::Instance.Get()) {
        t2->RunTut_Timer();
    } else if (TuturialLevel3* t3 = TuturialLevel3::Instance.Get()) {
        t3->ShowTut().Forget();
    } else if (TuturialLevel7* t7 = TuturialLevel7::Instance.Get()) {
        t7->ShowTut().Forget();
    } else if (TuturialLevel9* t9 = TuturialLevel9::Instance.Get()) {
        t9->ShowTut().Forget();
    } else if (TuturialLevel17* t17 = TuturialLevel17::Instance.Get()) {
        TakeTarget(*t17);
        t17->RunTut_TapObject().Forget();
    } else if (TuturialLevel18* t18 = TuturialLevel18::Instance.Get()) {
        TakeTarget(*t18);
        t18->RunTut_TapObject().Forget();
    }
}

// The type string picks the tutorial: "bomb" is the item that TuturialLevel17 waits for.
void ItemTapped(MatchObject& item) {
    if (item.type == "clock") {
        if (TuturialLevel18* t = TuturialLevel18::Instance.Get()) t->ClickObject().Forget();
    } else if (item.type == "bomb") {
        if (TuturialLevel17* t = TuturialLevel17::Instance.Get()) t->ClickObject().Forget();
    }
}

void ObjectSentToBar() {
    if (TuturialLevel1* t = TuturialLevel1::Instance.Get()) {
        t->ClickObject();
        return;
    }
    // While a booster is in use, an object reaching the bar doesn't bring up the undo tutorial.
    // With no BoostController present, it counts as not in use.
    TuturialLevel5* undo = TuturialLevel5::Instance.Get();
    const BoostController* boosts = BoostController::instance.Get();
    if (undo && !(boosts && boosts->IsUsingBoost())) undo->ShowTut().Forget();
}

// Using a booster asks every loaded booster tutorial to hide, whichever booster it was.
void BoostUse() {
    if (TuturialLevel3* t = TuturialLevel3::Instance.Get()) t->HideTut().Forget();
    if (TuturialLevel5* t = TuturialLevel5::Instance.Get()) t->HideTut().Forget();
    if (TuturialLevel7* t = TuturialLevel7::Instance.Get()) t->HideTut().Forget();
    if (TuturialLevel9* t = TuturialLevel9::Instance.Get()) t->HideTut().Forget();
}

// The pre-level popup's tutorial of the current level, if it is loaded.
LevelStartBoosterTutorial* PreLevelTutorial() {
    // The index compared here differs from the number in the class name: index 5 gives
    // TuturialLevel11 and index 12 gives TuturialLevel13.
    if (Configs::LevelIndex == 5) return TuturialLevel11::Instance.Get();
    if (Configs::LevelIndex == 12) return TuturialLevel13::Instance.Get();
    return nullptr;
}

void PreLevelHidden() {
    if (TuturialLevel11* t = TuturialLevel11::Instance.Get()) t->HideTutTemp();
    if (TuturialLevel13* t = TuturialLevel13::Instance.Get()) t->HideTutTemp();
}

void PreLevelPlay() {
    if (TuturialLevel11* t = TuturialLevel11::Instance.Get()) t->HideTut().Forget();
    if (TuturialLevel13* t = TuturialLevel13::Instance.Get()) t->HideTut().Forget();
}

}  // namespace

void LevelTutorials::Connect() {
    TutorialLink::runTutorialOnStartGame = &RunTutorialOnStartGame;
    TutorialLink::itemTapped = &ItemTapped;
    TutorialLink::objectSentToBar = &ObjectSentToBar;
    TutorialLink::boostUse = &BoostUse;
    // The level index is read each time the popup is shown, not when the hooks are connected.
    TutorialLink::preLevelShown = [] {
        if (LevelStartBoosterTutorial* t = PreLevelTutorial()) t->ShowTut().Forget();
    };
    TutorialLink::preLevelHidden = &PreLevelHidden;
    TutorialLink::preLevelPlay = &PreLevelPlay;
}
