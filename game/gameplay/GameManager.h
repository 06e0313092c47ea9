#pragma once
// The level session: picks the level record, rounds the goals, spawns the board objects at random poses,
// starts play, counts the objects that enter the slot bar against the goals, declares the win, turns the
// time left into stars and shows the idle hint. One scene object of "GamePlay"; `instance` names the live
// one and reads as none once the level scene is gone.
#include <memory>
#include <string>
#include <vector>

#include "engine/events/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/task/CancellationTokenSource.h"
#include "engine/task/Task.h"
#include "game/foundation/LevelEditor.h"
#include "game/gameplay/GameFlags.h"
#include "game/services/EventData_Match.h"

class MatchObject;

class GameManager final : public engine::Component {
  public:
    static inline engine::Ref<GameManager> instance;

    // The level-wide flags live in GameFlags so the bar and the boosters reach them without the session.
    static inline bool& isEndGame = GameFlags::isEndGame;
    static inline bool& isWin = GameFlags::isWin;

    static constexpr float MAX_SCALE_MATH_OBJECT = 1.25f;  // uniform scale of a board object
    static constexpr float MAX_PLANE_BOX_SLOT = 7;         // highest slot index an insert may use

    // --- the level being played
    LevelEditor currentLevel;                                // a copy; its goal counts fall during play
    std::shared_ptr<LevelEditor> levelEditorTemp;            // the loaded record, released with the session
    engine::Ref<engine::Transform> objectContext;            // parent of every board object
    std::vector<engine::Ref<MatchObject>> matchObjects;      // goal and trash objects, shuffled
    std::vector<engine::Ref<MatchObject>> trashObjects;      // spawn order; rockets take some
    std::vector<engine::Ref<MatchObject>> matchObjectsRoot;  // spawn order, goals first
    std::vector<engine::Ref<MatchObject>> specialObjects;
    std::vector<engine::Ref<MatchObject>> typeOfMatchObjects;  // the first of each type, shuffled order
    // The goal entries of currentLevel (the same list); each count is what is left to collect.
    std::vector<MatchObjectData>& targetObjects = currentLevel.targetObject;

    int costTimeUp = 200;
    int costOutOfSpace = 100;
    bool isX2CrownClaimed = false;
    // The analytics record of this play; the boosters, special items and end panels fill it too.
    EventData_Match eventData_Match;

    // --- the spawn box, world units; the scene may override them
    float zMax = 2.9f, zMin = -2.9f, xMax = 2.3f, xMin = -2.3f, yMax = 1.3f, yMin = 0.5f;

    // Raised once, when play starts: every board object turns its physics on.
    engine::Event<> onEnablePhysic;

    // --- templates loaded for the level, released with the session
    std::vector<std::shared_ptr<engine::GameObject>> targetObjectPrefabs;
    std::vector<std::shared_ptr<engine::GameObject>> trashObjectPrefabs;
    std::vector<engine::Ref<engine::GameObject>> specialObjectPrefabs;

    // --- the level's tutorial: at most one, loaded during the build
    std::string tutorialName;  // the one loaded; empty: none
    // Picked by the build for the tutorial: the objects the tap-three tutorial raises (the first three of
    // every goal type, in spawn order), and the one special item the tap-the-item tutorials pose.
    std::vector<engine::Ref<MatchObject>> tutorialHighlight;
    engine::Ref<MatchObject> tutorialTarget;

    // --- idle hint
    float timeCountDownToShowHint = 7;  // seconds of frame time
    bool isShowHint = false;
    bool canShowHint = false;
    engine::CancellationTokenSource cancellationTokenSource;

    GameManager() = default;
    GameManager(const GameManager&) = delete;  // one session per scene; never cloned

    // --- start and spawn
    engine::Task<void> InitLevel();
    void CheckX2Crown();
    // Places a copy at random in the spawn box, where it joins the pile.
    void RandomObjectPositionAndRotation(MatchObject& _matchObject);
    // A copy under objectContext, out of the pile (kinematic, collider off) until it is placed.
    MatchObject* DuplicateMatchObjectWithRandomPos(const engine::GameObject& originalObject);
    engine::Task<engine::Ref<MatchObject>> InsMatchObjectWithRandomPos(std::string path);
    void RemoveAllObject();
    // The tutorial this level loads, by level index and done flag; empty: none.
    static std::string TutorialToLoad();
    engine::Task<void> InitTutorial();
    void RunTutorialOnStartGame();
    // Done once InitLevel has placed every object (true even if play has not started yet).
    bool IsLevelBuilt() const { return levelBuilt; }
    // Play has started: physics on, hints allowed.
    bool IsPlayStarted() const { return canShowHint; }

    // --- goals and win (the slot bar calls CheckCorrectly on every insert and does not await it)
    engine::Task<void> CheckCorrectly(MatchObject& _matchObject);
    bool CheckObjectNeedInTarget(const MatchObject& _matchObject) const;
    // The entry the undo gives one back to; null when none of that type is above 0.
    MatchObjectData* GetMatchObjectDataTarget(const MatchObject& _matchObject);
    bool CheckHasQuestItem() const;
    // 1, 2 or 3. Throws std::invalid_argument when the record's countdownTime is 0.
    int TimeToStar() const;
    // x * y / 100. Throws std::invalid_argument("y must not be zero") for y == 0.
    static float CalculatePercentage(float x, float y);

    // --- hints
    void ResetTimeShowHint();
    void ShowHintObject();

    // --- trash for rockets and the analytics record
    std::vector<engine::Ref<MatchObject>> GetMatchObjectsTrash(int count);
    static std::vector<engine::Ref<MatchObject>> NUll(int count);
    MatchObject* GetTrashObject();
    static void SortByProximity(std::vector<engine::Ref<MatchObject>>& objects);
    void Event_AddNameBoosterUse(const std::string& booster);
    void BackToMenuScene();

    // The address of a goal or trash object's template.
    static std::string ObjectAddress(const std::string& type);

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    engine::Task<void> StartRoutine();
    engine::Task<void> PostSplashStart();
    engine::Task<void> ShowHintsAsync(engine::CancellationToken token);
    void LevelLoadFailed(const std::string& what);
    void PickTutorialObjects();

    bool levelBuilt = false;
};
