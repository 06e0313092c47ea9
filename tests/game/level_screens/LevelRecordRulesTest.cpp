// Session rules that need a level record of their own: the spawn's rounding of counts, the idle hint and the
// trash picks for rockets. The shipped content is copied and level 1 replaced by the record under test.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "PlayHarness.h"
#include "game/gameplay/LabelObjectTarget.h"
#include "game/gameplay/TargetLabelController.h"

using play_test::PlayHarness;

namespace {

// A copy of the content with level 1 replaced; removed with the object.
class CustomContent {
  public:
    explicit CustomContent(const std::string& levelJson)
        : root(play_test::FreshDataDir().string() + "-assets") {
        std::filesystem::copy(std::string(ZORV_SOURCE_DIR) + "/assets", root,
                              std::filesystem::copy_options::recursive);
        std::ofstream(root / "ZorvResources/Levels/Normal/Level 1.asset") << levelJson;
    }
    ~CustomContent() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    std::string Dir() const { return root.string(); }

  private:
    std::filesystem::path root;
};

std::string Record(const std::string& goals, const std::string& trash) {
    return R"({"levelIndex": 0, "countdownTime": 300, "totalPlaneBox": 7, "targetObject": [)" + goals +
           R"(], "trashObjects": [)" + trash + R"(], "specialObjects": [], "rewardItems": []})";
}

std::map<std::string, int> CountByType(const std::vector<engine::Ref<MatchObject>>& objects) {
    std::map<std::string, int> out;
    for (const auto& m : objects)
        if (m) ++out[m->type];
    return out;
}

bool Hinted(const MatchObject& m) {
    return m.matchObjectOutLine && m.matchObjectOutLine->IsEnabled() &&
           m.GetTransform().GetLocalScale().x > 1.3f;
}

std::vector<MatchObject*> HintedObjects() {
    std::vector<MatchObject*> out;
    for (const auto& m : GameManager::instance->matchObjects)
        if (m && Hinted(*m)) out.push_back(m.Get());
    return out;
}

}  // namespace

TEST(LevelSpawn, CountsRoundUpToThreesWithZeroAsNineAndIconlessGoalsDrop) {
    CustomContent content(Record(R"({"icon": "apple", "count": 0}, {"icon": "banana", "count": 4},
                                    {"icon": "", "count": 3}, {"icon": "donut", "count": 6})",
                                 R"({"icon": "orange", "count": 2}, {"icon": "ball", "count": 1})"));
    PlayHarness play(1, 7, content.Dir());
    ASSERT_TRUE(
        play.StepUntil([] { return GameManager::instance && GameManager::instance->IsLevelBuilt(); }, 300));
    GameManager& s = play.Session();
    const std::map<std::string, int> spawned = CountByType(s.matchObjects);
    EXPECT_EQ(spawned, (std::map<std::string, int>{
                           {"apple", 9}, {"banana", 6}, {"donut", 6}, {"orange", 3}, {"ball", 3}}));
    EXPECT_EQ(CountByType(s.trashObjects), (std::map<std::string, int>{{"orange", 3}, {"ball", 3}}));
    ASSERT_EQ(s.targetObjects.size(), 3u);
    std::vector<std::pair<std::string, int>> labels;
    for (const auto& l : TargetLabelController::instance->labelObjectTargets)
        labels.emplace_back(l->type, l->count);
    EXPECT_EQ(labels, (std::vector<std::pair<std::string, int>>{{"apple", 9}, {"banana", 6}, {"donut", 6}}));
    // Goal objects come first in spawn order, before the shuffle.
    ASSERT_EQ(s.matchObjectsRoot.size(), 27u);
    EXPECT_EQ(s.matchObjectsRoot.front()->type, "apple");
    EXPECT_EQ(s.matchObjectsRoot.back()->type, "ball");
}

TEST(LevelHint, AfterSevenIdleSecondsThreeTrashObjectsOfTheLargestGroupGlowThenSettle) {
    CustomContent content(Record(R"({"icon": "apple", "count": 3})",
                                 R"({"icon": "orange", "count": 3}, {"icon": "ball", "count": 6})"));
    PlayHarness play(1, 7, content.Dir());
    ASSERT_TRUE(play.WaitForSettledPile());
    GameManager& s = play.Session();
    ASSERT_TRUE(s.IsPlayStarted());
    EXPECT_TRUE(HintedObjects().empty());

    // The first shows at once when the idle time runs out, the other two 200 ms apart.
    ASSERT_TRUE(play.StepUntil([] { return HintedObjects().size() == 3; }, 8 * 60));
    EXPECT_TRUE(s.isShowHint);
    for (MatchObject* m : HintedObjects())
        EXPECT_EQ(m->type, "ball") << "only the largest trash group is hinted";
    // 400 ms after the third they come off, and no second run starts before the next tap.
    ASSERT_TRUE(play.StepUntil([] { return HintedObjects().empty(); }, 60));
    play.Step(8 * 60);
    EXPECT_TRUE(HintedObjects().empty());

    // A tap during a run cancels it: the hints already shown come off.
    s.ResetTimeShowHint();
    ASSERT_TRUE(play.StepUntil([] { return HintedObjects().size() == 2; }, 8 * 60));
    engine::LogCapture log;
    s.ResetTimeShowHint();
    play.Step(20);
    EXPECT_TRUE(HintedObjects().empty());
    EXPECT_TRUE(log.Contains("ShowHintsAsync was canceled"));
}

TEST(LevelTrash, RocketsTakeTheLargestTrashGroupFirstAndPadWithEmptyEntries) {
    CustomContent content(Record(R"({"icon": "apple", "count": 3})",
                                 R"({"icon": "orange", "count": 3}, {"icon": "ball", "count": 6})"));
    PlayHarness play(1, 7, content.Dir());
    ASSERT_TRUE(
        play.StepUntil([] { return GameManager::instance && GameManager::instance->IsLevelBuilt(); }, 300));
    GameManager& s = play.Session();
    const std::vector<engine::Ref<MatchObject>> before = s.trashObjects;
    ASSERT_EQ(before.size(), 9u);

    std::vector<engine::Ref<MatchObject>> first = s.GetMatchObjectsTrash(3);
    // The first three balls, in spawn order, leave the trash list and are marked as taken.
    EXPECT_EQ(first, (std::vector<engine::Ref<MatchObject>>{before[3], before[4], before[5]}));
    for (const auto& m : first) EXPECT_TRUE(m->isDestroying);
    EXPECT_EQ(s.trashObjects.size(), 6u);

    // Three of each left: equal groups keep their order; what is missing comes as empty entries.
    std::vector<engine::Ref<MatchObject>> rest = s.GetMatchObjectsTrash(8);
    ASSERT_EQ(rest.size(), 8u);
    EXPECT_EQ(std::vector<engine::Ref<MatchObject>>(rest.begin(), rest.begin() + 6),
              (std::vector<engine::Ref<MatchObject>>{before[0], before[1], before[2], before[6], before[7],
                                                     before[8]}));
    EXPECT_FALSE(rest[6]);
    EXPECT_FALSE(rest[7]);
    EXPECT_TRUE(s.trashObjects.empty());
    EXPECT_EQ(s.GetMatchObjectsTrash(2).size(), 2u);
    EXPECT_TRUE(s.GetMatchObjectsTrash(0).empty());
}

// Issue 24 (14): a goal count beyond any board spawned objects inside one frame until memory ran out.
TEST(LevelSpawn, ARecordBeyondTheBoardFailsItsLoadAndSpawnsNothing) {
    CustomContent content(
        Record(R"({"icon": "apple", "count": 2147483646})", R"({"icon": "ball", "count": 3})"));
    PlayHarness play(1, 7, content.Dir());
    engine::LogCapture log;
    play.Step(30);
    GameManager& s = play.Session();
    EXPECT_FALSE(s.IsLevelBuilt());
    EXPECT_TRUE(s.matchObjects.empty());
    EXPECT_TRUE(log.Contains("asks for 2147483646 'apple' objects"));
    EXPECT_TRUE(log.Contains("level 1 cannot be played: the level record did not load"));
}
