/*
 * Runs one play of a level: loads the record, builds a frozen heap of copied objects, lets it fall
 * as a pile and then counts collected goals until the win. Start launches StartRoutine, which
 * fills currentLevel and sets off InitLevel; that builds the board and hands over to
 * PostSplashStart, where hints become allowed. A failed record, tutorial or template load goes to
 * LevelLoadFailed and ends the level. During play CheckCorrectly lowers the counts in
 * targetObjects while Update drives the idle hint. The build coroutines keep a Ref to the session
 * and test it after waits, since the scene may go while they are suspended.
 */
#include "game/gameplay/GameManager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/task/Awaitables.h"
#include "engine/task/OperationCanceledException.h"
#include "game/foundation/AddressablesManager.h"
#include "game/foundation/Configs.h"
#include "game/foundation/RewardManager.h"
#include "game/foundation/SoundController.h"
#include "game/foundation/TGlobal.h"
#include "game/foundation/TutorialData.h"
#include "game/foundation/UiManager.h"
#include "game/foundation/ZorvManager.h"
#include "game/gameplay/GameBackgroundController.h"
#include "game/gameplay/GameVfxManager.h"
#include "game/gameplay/LevelHudLink.h"
#include "game/gameplay/LevelsManager.h"
#include "game/gameplay/MatchObject.h"
#include "game/gameplay/TargetLabelController.h"
#include "game/gameplay/TutorialLink.h"
#include "game/gameplay/UIPositionManager.h"
#include "game/gameplay/UnderBoxController.h"
#include "game/services/IronSourceController.h"
#include "game/story/TutorialController.h"

namespace {

// Matches the text anywhere in the name, so both "crown" and "crown_red" count as crowns.
bool IsCrownType(const std::string& type) {
    return type.find("crown") != std::string::npos;
}

// Only the four crown names may form an address (any other stored value plays the blue crown).
std::string CrownTemplateName(const std::string& stored) {
    for (const char* name : {"crown_blue", "crown_green", "crown_purple", "crown_red"})
        if (stored == name) return stored;
    return "crown_blue";
}

// A copy stays out of the pile until the level is built: the copies of each template sit on the template's
// one spot for the frames the later templates take to load, and two hundred overlapping bodies cost the
// step more than the whole fall. Nor is it drawn there: each of those frames would draw the whole heap.
void SetInPile(engine::GameObject& object, bool inPile) {
    if (auto* body = object.GetComponent<engine::Rigidbody>()) body->SetIsKinematic(!inPile);
    engine::Transform& t = object.GetTransform();
    // The collider and renderer are looked up on the first child, so an object without children
    // has just its body switched.
    if (t.GetChildCount() == 0) return;
    engine::GameObject& model = t.GetChild(0).GetGameObject();
    if (auto* collider = model.GetComponent<engine::Collider>()) collider->SetEnabled(inPile);
    if (auto* renderer = model.GetComponent<engine::MeshRenderer>()) renderer->SetEnabled(inPile);
}

// The null test must come first, as a Ref to a destroyed object cannot be followed. This reads the
// object's own active flag, not that of its parents.
bool IsLive(const engine::Ref<MatchObject>& m) {
    return m && m->GetGameObject().IsActiveSelf();
}

// Groups by type in order of first appearance, largest group first (a stable sort keeps equal sizes in
// order), concatenated.
std::vector<engine::Ref<MatchObject>> GroupByTypeLargestFirst(
    const std::vector<engine::Ref<MatchObject>>& in) {
    // Each group is created with one member, so front() has an element to compare with. Types in
    // the order A B A C C C form groups of 2, 1 and 3 and come out as C C C A A B. The entries are
    // followed without a null test, so callers filter out empty ones beforehand.
    std::vector<std::vector<engine::Ref<MatchObject>>> groups;
    for (const auto& m : in) {
        auto g = std::find_if(groups.begin(), groups.end(),
                              [&](const auto& group) { return group.front()->type == m->type; });
        if (g == groups.end())
            groups.push_back({m});
        else
            g->push_back(m);
    }
    std::stable_sort(groups.begin(), groups.end(),
                     [](const auto& a, const auto& b) { return a.size() > b.size(); });
    std::vector<engine::Ref<MatchObject>> out;
    for (auto& g : groups) out.insert(out.end(), g.begin(), g.end());
    return out;
}

}  // namespace

// The icon of a level entry names the template file, while a copy's type is taken from the loaded
// template's object name. Goals are matched by comparing the two, so both names have to agree.
std::string GameManager::ObjectAddress(const std::string& type) {
    return "Assets/ZorvResources/ObjectPrefabs/Object/" + type + ".prefab";
}

// ---------------------------------------------------------------------------------------------------------
// start

void GameManager::Awake() {
    // A second session removes its whole object and returns before it can take over instance or
    // clear the flags of the level in progress.
    if (instance && instance.Get() != this) {
        engine::Destroy(GetGameObject());
        return;
    }
    instance = this;
    // A new session starts with every level flag clear, whatever the last level left behind.
    GameFlags::Reset();
}

void GameManager::Start() {
    // Keeps a duplicate that Awake has rejected from loading a level of its own, should its Start
    // still run.
    if (instance.Get() != this) return;
    StartRoutine().Forget();
}

engine::Task<void> GameManager::StartRoutine() {
    // A Ref reads as none once the session is destroyed, which a bare this pointer cannot tell
    // after a wait.
    engine::Ref<GameManager> self(this);
    engine::Input::SetMultiTouchEnabled(true);
    timeCountDownToShowHint = 7;
    costTimeUp = 200;
    costOutOfSpace = 100;
    CheckX2Crown();

    // Into a local: the session may be gone when the load completes (the scene replaced meanwhile).
    std::shared_ptr<LevelEditor> loaded;
    try {
        loaded =
            co_await AddressablesManager::Load<LevelEditor>(LevelsManager::LevelAddress(Configs::LevelIndex));
    } catch (const std::exception&) {
        // The loader logged it.
        if (self) LevelLoadFailed("the level record");
        co_return;
    }
    if (!self) {
        // The record was never stored in levelEditorTemp, so RemoveAllObject cannot release it and
        // it has to be given back here.
        AddressablesManager::ReleaseAsset(loaded);
        co_return;
    }
    levelEditorTemp = loaded;
    // Play lowers the goal counts, so it works on a copy and leaves the loaded record as it was.
    // Assigning into the existing member also keeps targetObjects valid, because that reference is
    // bound to this very list.
    currentLevel = *levelEditorTemp;
    // InitLevel spawns nothing for an entry without an icon, so a count above zero on one would
    // never fall and the level could not be won.
    std::erase_if(currentLevel.targetObject, [](const MatchObjectData& d) { return d.icon.empty(); });

    eventData_Match = EventData_Match();
    // Both present from the start: the level-end events copy the extra time, so every one reports it.
    eventData_Match.StarReceived = 0;
    eventData_Match.ExtraTime = 0;
    if (Configs::isUseBomb && Configs::isUseMegaClock)
        eventData_Match.BoosterSelected = "Airplane,MegaClock";
    else if (Configs::isUseBomb)
        eventData_Match.BoosterSelected = "Airplane";
    else if (Configs::isUseMegaClock)
        eventData_Match.BoosterSelected = "MegaClock";

    // The rounded count is both the number of copies InitLevel spawns and the number to collect,
    // so it must be settled before the spawn and before the labels receive the list.
    for (MatchObjectData& d : currentLevel.targetObject) d.count = TGlobal::GetNextMultipleOfThree(d.count);

    InitLevel().Forget();
    if (TargetLabelController* labels = TargetLabelController::instance.Get())
        labels->InitData(currentLevel.targetObject);
}

engine::Task<void> GameManager::InitLevel() {
    engine::Ref<GameManager> self(this);
    if (GameBackgroundController* bg = GameBackgroundController::instance.Get()) {
        try {
            co_await bg->InitBg(Configs::currentBG);
        } catch (const std::exception&) {
            // A missing backdrop costs only the look; the board stays playable.
        }
        if (!self) co_return;
    }
    // Before the countdown starts: a tutorial that holds it must be there when the HUD asks.
    try {
        co_await InitTutorial();
    } catch (const std::exception&) {
        if (self) LevelLoadFailed("the tutorial");
        co_return;
    }
    if (!self) co_return;
    LevelHudLink::onLevelStart.Invoke(currentLevel);

    Configs::IsNextLevel = false;
    GameFlags::isEndGame = false;
    GameFlags::isWin = false;

    engine::Transform* context = objectContext.Get();
    if (!context) context = &GetTransform();
    try {
        for (const MatchObjectData& entry : currentLevel.targetObject) {
            if (entry.icon.empty()) continue;
            std::shared_ptr<engine::GameObject> prefab =
                co_await AddressablesManager::Load<engine::GameObject>(ObjectAddress(entry.icon));
            if (!self) co_return;
            // Stored once per Load call, even when two entries share an icon, so that
            // RemoveAllObject makes one release for each load.
            targetObjectPrefabs.push_back(prefab);
            for (int j = 0; j < entry.count; ++j)
                if (MatchObject* m = DuplicateMatchObjectWithRandomPos(*prefab)) matchObjects.push_back(m);
        }
        for (MatchObjectData& entry : currentLevel.trashObjects) {
            if (entry.icon.empty()) continue;
            std::shared_ptr<engine::GameObject> prefab =
                co_await AddressablesManager::Load<engine::GameObject>(ObjectAddress(entry.icon));
            if (!self) co_return;
            trashObjectPrefabs.push_back(prefab);
            // StartRoutine rounds the goals alone, so trash is rounded here, just before its
            // copies are made.
            entry.count = TGlobal::GetNextMultipleOfThree(entry.count);
            for (int i = 0; i < entry.count; ++i) {
                if (MatchObject* m = DuplicateMatchObjectWithRandomPos(*prefab)) {
                    // Trash goes into both lists: matchObjects covers the whole pile, while
                    // trashObjects is what the hint and GetMatchObjectsTrash draw from.
                    matchObjects.push_back(m);
                    trashObjects.push_back(m);
                }
            }
        }
        for (const MatchObjectData& entry : currentLevel.specialObjects) {
            for (int c = 0; c < entry.count; ++c) {
                std::string name = entry.icon;
                if (IsCrownType(name)) {
                    // The test is repeated for each copy, so a locked crown challenge drops all
                    // the crowns of the entry while its other special items still appear.
                    if (!Configs::ISCROWCHALLENGEUNLOCK) continue;
                    name = CrownTemplateName(Configs::ActiveCrown);
                    // Writing the name back replaces an unknown stored value with the crown really
                    // spawned, so later readers of ActiveCrown see the same one.
                    Configs::ActiveCrown = name;
                }
                // Special objects are kept out of matchObjects. They receive their random pose
                // inside this call and take no part in the shuffle or in SetInPile.
                engine::Ref<MatchObject> special = co_await InsMatchObjectWithRandomPos(
                    "Assets/ZorvResources/SpecialItem/Object/" + name + ".prefab");
                if (!self) co_return;
                if (special) specialObjects.push_back(special);
            }
        }
    } catch (const std::exception&) {
        if (self) LevelLoadFailed("an object template");
        co_return;
    }

    // Copied before the shuffle, so this list keeps the spawn order with the goals first.
    // PickTutorialObjects relies on that order and also needs specialObjects to be filled by now.
    matchObjectsRoot = matchObjects;
    PickTutorialObjects();
    TGlobal::Shuffle(matchObjects);
    for (const auto& m : matchObjects) {
        RandomObjectPositionAndRotation(*m);
        // The list is already shuffled, so the representative of each type is its first object in
        // shuffled order, not in spawn order.
        bool known = std::any_of(typeOfMatchObjects.begin(), typeOfMatchObjects.end(),
                                 [&](const auto& t) { return t->type == m->type; });
        if (!known) typeOfMatchObjects.push_back(m);
    }

    // The broken-pieces style needs each type's pieces at its first merge: load them before play, one after
    // another.
    if (Configs::item_match_broken_2) {
        for (const auto& m : typeOfMatchObjects) {
            // Looked up again for each type because the effects manager may have gone during the
            // previous wait.
            GameVfxManager* vfx = GameVfxManager::instance.Get();
            if (!vfx) break;
            if (!m) continue;
            try {
                co_await vfx->PreLoadFxM3Destroy(*m);
            } catch (const engine::OperationCanceledException&) {
                co_return;  // the effects left with the scene
            }
            if (!self) co_return;
        }
    }

    // The pile forms once everything is loaded: each frame of loading before it would draw the whole heap.
    for (const auto& m : matchObjects) SetInPile(m->GetGameObject(), true);
    if (UIPositionManager* positions = UIPositionManager::Instance())
        positions->SetPosition(Configs::isRemoveAdsFull);
    else if (UnderBoxController* bar = UnderBoxController::instance.Get())
        bar->InitBoxPosition();
    // Set before play starts, because the splash may still cover the board. IsPlayStarted turns
    // true later, at the end of PostSplashStart.
    levelBuilt = true;

    // The splash covers the set-up; play starts as it uncovers the laid-out level. Without one, play starts
    // at once, but not before every object has run its own set-up (next frame), which would freeze it again.
    ZorvManager* overlay = ZorvManager::Instance.Get();
    if (overlay && overlay->IsSplashActive()) {
        // The callback can run after the scene was replaced, so it holds a Ref instead of this.
        // Returning right after keeps the path below from starting play a second time.
        overlay->HideSceneSplash([self] {
            if (!self) return;
            self->onEnablePhysic.Invoke();
            self->PostSplashStart().Forget();
        });
        co_return;
    }
    co_await engine::NextFrame();
    if (!self) co_return;
    onEnablePhysic.Invoke();
    co_await PostSplashStart();
}

// The order matters: listeners hear that play has started, then the tutorial runs, then the start
// boosters are awaited, and last of all the idle hint is allowed.
engine::Task<void> GameManager::PostSplashStart() {
    if (!Configs::isRemoveAdsFull) IronSourceController::ShowBanner();
    LevelHudLink::onPlayStarted.Invoke();
    RunTutorialOnStartGame();
    engine::Ref<GameManager> self(this);
    // Passed to the booster step as a callback, so that step chooses when the music begins;
    // without the step it begins at once. It captures nothing and therefore does not depend on the
    // session being alive.
    auto startMusic = [] {
        if (SoundController* sound = SoundController::instance.Get())
            if (engine::AudioSource* music = sound->bgmAudioSource.Get())
                sound->LoadAddressableBGM("bgm_play", *music, true).Forget();
    };
    if (LevelHudLink::levelStartBoosters)
        co_await LevelHudLink::levelStartBoosters(startMusic);
    else
        startMusic();
    // Update leaves the hint timer alone until this is set, so time spent on the start boosters
    // does not count as idle. IsPlayStarted reads the same flag.
    if (self) canShowHint = true;
}

std::string GameManager::TutorialToLoad() {
    struct Entry {
        int levelIndex;
        const char* name;
        // A reference, so each lookup reads the live flag and not a copy of it.
        PrefFlag& done;
    };
    // Not in level order: the airplane item's tutorial comes at index 7, the clock's at 17.
    const Entry table[] = {{0, "Tutorial_Level_1", TutorialData::IsFinishTutLevel1},
                           {1, "Tutorial_Level_2", TutorialData::IsFinishTutLevel2},
                           {2, "Tutorial_Level_3", TutorialData::IsFinishTutLevel3},
                           {4, "Tutorial_Level_5", TutorialData::IsFinishTutLevel5},
                           {6, "Tutorial_Level_7", TutorialData::IsFinishTutLevel7},
                           {8, "Tutorial_Level_9", TutorialData::IsFinishTutLevel9},
                           {7, "Tutorial_Level_17", TutorialData::IsFinishTutLevel17},
                           {17, "Tutorial_Level_18", TutorialData::IsFinishTutLevel18}};
    // Indexes count from zero: index 4 with its flag unset gives "Tutorial_Level_5", while index 3
    // has no entry and gives the empty name that means no tutorial.
    const int index = Configs::LevelIndex;
    for (const Entry& e : table)
        if (e.levelIndex == index && !e.done) return e.name;
    return {};
}

engine::Task<void> GameManager::InitTutorial() {
    // Cleared first and set again only when an instance has arrived, so a null result leaves the
    // level without a tutorial. An exception passes through to InitLevel, which ends the level
    // instead.
    tutorialName.clear();
    std::string name = TutorialToLoad();
    UiManager* ui = UiManager::instance.Get();
    if (name.empty() || !ui) co_return;
    engine::Ref<GameManager> self(this);
    engine::Ref<engine::GameObject> tutorial = co_await ui->InitTutorial(name);
    if (!self) {
        // The tutorial arrived after the session was gone, so nobody else would give the instance
        // back.
        AddressablesManager::ReleaseInstance(tutorial);
        co_return;
    }
    if (tutorial) tutorialName = std::move(name);
}

void GameManager::PickTutorialObjects() {
    tutorialHighlight.clear();
    tutorialTarget.Reset();
    if (tutorialName == "Tutorial_Level_1") {
        for (const MatchObjectData& goal : targetObjects) {
            // Counts afresh for each goal type, so goals A and B with three or more copies each
            // give A A A B B B. The loop further down then blocks the three B, leaving the first
            // three tappable.
            int taken = 0;
            for (const auto& m : matchObjectsRoot) {
                if (taken == 3) break;
                if (m && m->type == goal.icon) {
                    tutorialHighlight.push_back(m);
                    ++taken;
                }
            }
        }
        // Only the three raised first are tappable; the rest of the list waits for the tutorial's end.
        for (std::size_t i = 3; i < tutorialHighlight.size(); ++i) tutorialHighlight[i]->isBlockByTut = true;
    } else if (tutorialName == "Tutorial_Level_17" || tutorialName == "Tutorial_Level_18") {
        // Blocks the whole pile, and the loop after it blocks every special item but the first,
        // which leaves that one as the object to tap.
        for (const auto& m : matchObjectsRoot)
            if (m) m->isBlockByTut = true;
        for (std::size_t i = 0; i < specialObjects.size(); ++i) {
            if (!specialObjects[i]) continue;
            if (i == 0)
                tutorialTarget = specialObjects[i];
            else
                specialObjects[i]->isBlockByTut = true;
        }
    }
}

void GameManager::RunTutorialOnStartGame() {
    if (!tutorialName.empty() && TutorialLink::runTutorialOnStartGame) TutorialLink::runTutorialOnStartGame();
}

// Called from StartRoutine and InitLevel before PostSplashStart is reached, so canShowHint is
// still false and onEnablePhysic has not been raised.
void GameManager::LevelLoadFailed(const std::string& what) {
    engine::Log::Format("GameManager: level {} cannot be played: {} did not load", Configs::LevelIndex + 1,
                        what);
    // The level ends here: the countdown, taps and hints stop, and what was spawned leaves the board.
    GameFlags::isEndGame = true;
    // Trash objects are in matchObjects too, so these two lists cover everything spawned so far.
    for (const auto* list : {&matchObjects, &specialObjects})
        for (const auto& m : *list)
            if (m) m->GetGameObject().SetActive(false);
    ZorvManager* overlay = ZorvManager::Instance.Get();
    if (!overlay) return;
    // No life is spent; closing the notice goes home.
    auto notice = [] {
        // The notice may run later, from the splash's callback, so the overlay is looked up again
        // and not captured. The closing callback does the same for the same reason.
        ZorvManager* o = ZorvManager::Instance.Get();
        if (!o) return;
        o->ShowPopupNoti(TGlobal::GetLocalizedString("Zorv", "error"),
                         TGlobal::GetLocalizedString("Zorv", "level_load_failed"), [] {
                             if (ZorvManager* z = ZorvManager::Instance.Get())
                                 z->LoadSceneSplash("Menu").Forget();
                         });
    };
    if (overlay->IsSplashActive())
        overlay->HideSceneSplash(notice);
    else
        notice();
}

// Takes a snapshot: the flag does not follow the remaining time until this is called again.
void GameManager::CheckX2Crown() {
    isX2CrownClaimed = RewardManager::GetCurrentFreeTimeX2Crown() > 0;
}

// InitLevel calls this while the bodies are still kinematic and hands them to physics afterwards,
// so they begin to fall from spread-out places and not from the template's single spot.
void GameManager::RandomObjectPositionAndRotation(MatchObject& _matchObject) {
    float x = engine::Random::Range(xMin, xMax);
    float y = engine::Random::Range(yMin, yMax);
    float z = engine::Random::Range(zMin, zMax);
    float ax = static_cast<float>(engine::Random::Range(0, 360));
    float ay = static_cast<float>(engine::Random::Range(0, 360));
    float az = static_cast<float>(engine::Random::Range(0, 360));
    engine::Transform& t = _matchObject.GetTransform();
    t.SetPosition({x, y, z});
    t.SetRotation(engine::Quaternion::Euler({ax, ay, az}));
}

// Gives the copy no random pose itself: it stays where the template puts it until
// RandomObjectPositionAndRotation moves it. A template without a MatchObject component gets one
// added.
MatchObject* GameManager::DuplicateMatchObjectWithRandomPos(const engine::GameObject& originalObject) {
    engine::Transform* context = objectContext.Get();
    engine::GameObject& made = engine::Instantiate(originalObject, context ? context : &GetTransform());
    MatchObject* m = made.GetComponent<MatchObject>();
    if (!m) m = &made.AddComponent<MatchObject>();
    // Known at once (the object's own set-up repeats it), so the session can sort by type before Start.
    m->type = originalObject.GetName();
    m->CaculateModelHeight();
    // At the scale it plays at from its set-up on, so its body's hull is built once, not again a frame later.
    made.GetTransform().SetLocalScale(engine::Vector3::One() * MAX_SCALE_MATH_OBJECT);
    SetInPile(made, false);
    return m;
}

// Gives an empty Ref when the instance did not arrive or the session ended meanwhile, so the
// caller tests the result. Unlike the duplicating method it sets neither type nor scale.
engine::Task<engine::Ref<MatchObject>> GameManager::InsMatchObjectWithRandomPos(std::string path) {
    engine::Ref<GameManager> self(this);
    float x = engine::Random::Range(xMin, xMax);
    float y = engine::Random::Range(yMin, yMax);
    float z = engine::Random::Range(zMin, zMax);
    engine::Vector3 turn{static_cast<float>(engine::Random::Range(0, 360)),
                         static_cast<float>(engine::Random::Range(0, 360)),
                         static_cast<float>(engine::Random::Range(0, 360))};
    engine::Transform* context = objectContext.Get();
    engine::Ref<engine::GameObject> made = co_await AddressablesManager::InstantiateGameObjectWithParent(
        std::move(path), context ? *context : GetTransform());
    if (!self || !made) co_return engine::Ref<MatchObject>();
    // Despite the list's name these are instances, not templates, which is why RemoveAllObject
    // uses ReleaseInstance for them and ReleaseAsset for the others.
    specialObjectPrefabs.push_back(made);
    MatchObject* m = made->GetComponent<MatchObject>();
    if (!m) m = &made->AddComponent<MatchObject>();
    m->CaculateModelHeight();
    made->GetTransform().SetPosition({x, y, z});
    made->GetTransform().Rotate(turn);
    co_return engine::Ref<MatchObject>(m);
}

void GameManager::RemoveAllObject() {
    AddressablesManager::ReleaseAsset(levelEditorTemp);
    levelEditorTemp.reset();
    for (auto& p : targetObjectPrefabs) AddressablesManager::ReleaseAsset(p);
    for (auto& p : trashObjectPrefabs) AddressablesManager::ReleaseAsset(p);
    for (auto& p : specialObjectPrefabs) AddressablesManager::ReleaseInstance(p);
    // Emptying the lists keeps a second call from releasing the same entries again.
    targetObjectPrefabs.clear();
    trashObjectPrefabs.clear();
    specialObjectPrefabs.clear();
}

void GameManager::OnDisable() {
    // A duplicate rejected by Awake has loaded nothing, so the release is left to the live
    // session.
    if (instance.Get() == this) RemoveAllObject();
}

void GameManager::OnDestroy() {
    // Cancelling comes before disposing, so that a hint run waiting in Delay ends through its
    // cancellation branch.
    cancellationTokenSource.Cancel();
    cancellationTokenSource.Dispose();
}

// ---------------------------------------------------------------------------------------------------------
// goals and win

engine::Task<void> GameManager::CheckCorrectly(MatchObject& _matchObject) {
    // The object is read before the first wait and not after it, so it may be destroyed while the
    // win delay runs.
    engine::Ref<GameManager> self(this);
    for (MatchObjectData& d : targetObjects) {
        // Entries already at zero are passed over, so if two entries share a type the second
        // starts to fall when the first is used up. An object of no goal type changes nothing.
        if (d.count > 0 && d.icon == _matchObject.type) {
            d.count -= 1;
            if (TargetLabelController* labels = TargetLabelController::instance.Get())
                labels->UpdateUI(_matchObject, -1);
            break;
        }
    }
    bool left = std::any_of(targetObjects.begin(), targetObjects.end(),
                            [](const MatchObjectData& d) { return d.count > 0; });
    if (left) co_return;
    // Objects can still enter the bar during the delay below or after the level has ended. Each of
    // them finds no goals left and would declare another win without this test.
    if (GameFlags::isEndGame || GameFlags::isWin) co_return;
    // Both flags are set before the first wait, so the test above already stops the next insert.
    GameFlags::isEndGame = true;
    GameFlags::isWin = true;

    LevelHudLink::onGoalsCollected.Invoke();

    bool quest = CheckHasQuestItem();
    // Not cancellable by play; only the end of the scene stops it.
    co_await engine::Delay(1000);
    if (!self) co_return;
    // With a quest item among the goals, the label controller's display takes over and this method
    // does not raise onEndGame.
    if (quest) {
        if (TargetLabelController* labels = TargetLabelController::instance.Get())
            co_await labels->ShowQuestItem();
        co_return;
    }
    LevelHudLink::onEndGame.Invoke(EndGameType::Win);
}

// False both for a type that is no goal and for a goal whose count has reached zero.
bool GameManager::CheckObjectNeedInTarget(const MatchObject& _matchObject) const {
    for (const MatchObjectData& d : targetObjects)
        if (d.icon == _matchObject.type) return d.count > 0;
    return false;
}

// The pointer leads into the live goal list, so raising the count through it makes CheckCorrectly
// wait for one more object. It must not be kept beyond a change to the list itself.
MatchObjectData* GameManager::GetMatchObjectDataTarget(const MatchObject& _matchObject) {
    for (MatchObjectData& d : targetObjects)
        if (d.count > 0 && d.icon == _matchObject.type) return &d;
    return nullptr;
}

// Ignores the counts on purpose of the win path: CheckCorrectly asks when every count is already
// zero.
bool GameManager::CheckHasQuestItem() const {
    return std::any_of(targetObjects.begin(), targetObjects.end(),
                       [](const MatchObjectData& d) { return d.IsQuestObject; });
}

// Here x is a percentage of y: 25 of 120 gives 25 * 120 / 100 = 30.
float GameManager::CalculatePercentage(float x, float y) {
    if (y == 0) throw std::invalid_argument("y must not be zero");
    return x * y / 100.0f;
}

// The record states its star limits as percentages of the countdown. With 120 seconds and limits
// of 25 and 50, the thresholds are 30 and 60: 29 seconds left give one star, 30 give two and 60
// give three. Two stars can be reached only if the three-star percentage is the higher one.
int GameManager::TimeToStar() const {
    float r = static_cast<float>(LevelHudLink::SecondsLeft());
    float countdown = static_cast<float>(currentLevel.countdownTime);
    float two = CalculatePercentage(static_cast<float>(currentLevel.secTwoStar), countdown);
    float three = CalculatePercentage(static_cast<float>(currentLevel.secThreeStar), countdown);
    if (r < two) return 1;
    if (r < three) return 2;
    return 3;
}

// ---------------------------------------------------------------------------------------------------------
// hints

void GameManager::Update() {
    // The end of a hint run does not clear isShowHint, so no further hint comes until
    // ResetTimeShowHint is called.
    if (isShowHint || !canShowHint) return;
    timeCountDownToShowHint -= engine::Time::DeltaTime();
    if (timeCountDownToShowHint <= 0) ShowHintObject();
}

// Restarts the idle wait and cancels a hint run in progress, which then takes its shown hints off.
void GameManager::ResetTimeShowHint() {
    isShowHint = false;
    timeCountDownToShowHint = 7;
    cancellationTokenSource.Cancel();
}

void GameManager::ShowHintObject() {
    // Reset before the tutorial test, so a tutorial holding the countdown delays the next try by a
    // full wait instead of causing one every frame.
    timeCountDownToShowHint = 7;
    if (TutorialController::IsHoldingCountdown()) return;
    isShowHint = true;
    cancellationTokenSource.Cancel();
    // A cancelled source stays cancelled, so each run needs a new one. The old source is cancelled
    // first because after the replacement nothing could stop its run.
    cancellationTokenSource = engine::CancellationTokenSource();
    ShowHintsAsync(cancellationTokenSource.Token()).Forget();
}

engine::Task<void> GameManager::ShowHintsAsync(engine::CancellationToken token) {
    std::vector<engine::Ref<MatchObject>> candidates;
    for (const auto& m : trashObjects)
        if (IsLive(m) && m->GetGameObject().IsActiveInHierarchy() && !m->clicked && !m->isDestroying &&
            !m->isMoving)
            candidates.push_back(m);
    // Highest first, so the hint prefers objects near the top of the pile.
    std::stable_sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) {
        return a->GetTransform().GetPosition().y > b->GetTransform().GetPosition().y;
    });
    // Grouping keeps the height order within a type. From top to bottom, A B B A B C becomes B B B
    // A A C, and the three B are hinted, highest first.
    candidates = GroupByTypeLargestFirst(candidates);
    // The size test guards the two index reads. If even the largest group has fewer than three
    // objects, there is no set to show.
    if (candidates.size() < 3 || candidates[1]->type != candidates[0]->type ||
        candidates[2]->type != candidates[0]->type)
        co_return;

    std::vector<engine::Ref<MatchObject>> shown;
    // The hints come on at 0, 200 and 400 in Delay's unit, and all go off together at 800.
    const int waits[3] = {200, 200, 400};
    try {
        for (int i = 0; i < 3; ++i) {
            token.ThrowIfCancellationRequested();
            // An object may be destroyed during an earlier wait; it is then skipped, though its
            // wait still passes.
            if (MatchObject* m = candidates[static_cast<std::size_t>(i)].Get()) {
                m->ShowHint();
                shown.push_back(m);
            }
            co_await engine::Delay(waits[i], token);
        }
    } catch (const engine::OperationCanceledException&) {
        // A tap cancelled the run: the shown hints come off, except on the object just tapped.
        for (const auto& m : shown)
            if (m && !m->clicked) m->HideHint();
        engine::Log::Write("ShowHintsAsync was canceled");
        co_return;
    }
    for (const auto& m : shown)
        if (m) m->HideHint();
}

// ---------------------------------------------------------------------------------------------------------
// trash, analytics, leaving

std::vector<engine::Ref<MatchObject>> GameManager::NUll(int count) {
    // A negative count is raised to zero first, as converting it to an unsigned size would ask for
    // an enormous list.
    return std::vector<engine::Ref<MatchObject>>(static_cast<std::size_t>(std::max(count, 0)));
}

std::vector<engine::Ref<MatchObject>> GameManager::GetMatchObjectsTrash(int count) {
    if (trashObjects.empty() || count <= 0) return NUll(count);
    std::vector<engine::Ref<MatchObject>> candidates;
    for (const auto& m : trashObjects)
        if (IsLive(m) && !m->clicked && !m->isDestroying) candidates.push_back(m);
    candidates = GroupByTypeLargestFirst(candidates);
    std::vector<engine::Ref<MatchObject>> result;
    // The result has exactly count entries: asking for 9 with 7 candidates gives 7 objects
    // followed by 2 empty Refs, so callers must test each entry.
    for (int k = 0; k < count; ++k) {
        if (k < static_cast<int>(candidates.size())) {
            engine::Ref<MatchObject> m = candidates[static_cast<std::size_t>(k)];
            // The mark and the removal from trashObjects reserve the object, so neither a later
            // call nor a hint picks it again. The loop indexes candidates, a separate list, so the
            // erase does not shift it.
            m->isDestroying = true;
            std::erase(trashObjects, m);
            result.push_back(m);
        } else {
            result.emplace_back();
        }
    }
    return result;
}

MatchObject* GameManager::GetTrashObject() {
    for (const auto& m : matchObjectsRoot) {
        if (!m || m->clicked) continue;
        // The list holds goal objects as well, so they are filtered out by type. The count is not
        // looked at: a goal type stays excluded even after it is fully collected.
        bool goalType = std::any_of(targetObjects.begin(), targetObjects.end(),
                                    [&](const MatchObjectData& d) { return d.icon == m->type; });
        if (goalType) continue;
        if (m->GetGameObject().IsActiveSelf()) {
            // Marks the object as taken, so the next call moves on to another one.
            m->clicked = true;
            return m.Get();
        }
    }
    return nullptr;
}

// Puts the most central object first, by its summed distance to all the others. Objects at 0, 1
// and 5 on a line have sums 6, 5 and 9, giving the order 1, 0, 5. Every Ref must be set, so empty
// entries from GetMatchObjectsTrash have to be dropped before the call.
void GameManager::SortByProximity(std::vector<engine::Ref<MatchObject>>& objects) {
    auto sum = [&](const engine::Ref<MatchObject>& a) {
        float s = 0;
        for (const auto& b : objects)
            s += (a->GetTransform().GetPosition() - b->GetTransform().GetPosition()).Magnitude();
        return s;
    };
    // The sums read the list by reference, so they are all computed before any entry is
    // overwritten; this also spares the sort from working them out at each comparison.
    std::vector<std::pair<float, engine::Ref<MatchObject>>> keyed;
    for (const auto& o : objects) keyed.emplace_back(sum(o), o);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < keyed.size(); ++i) objects[i] = keyed[i].second;
}

void GameManager::Event_AddNameBoosterUse(const std::string& booster) {
    std::string& use = eventData_Match.BoosterUse;
    // A name already found in the text is not added again: Rocket, Rocket, Clock is recorded as
    // "Rocket, Clock".
    if (use.find(booster) != std::string::npos) return;
    use = use.empty() ? booster : use + ", " + booster;
}

// Loads the menu directly, without the splash that the load-failure notice uses, and does nothing
// when there is no current scene manager.
void GameManager::BackToMenuScene() {
    if (engine::SceneManager* scenes = engine::SceneManager::Current()) scenes->LoadScene("Menu");
}
