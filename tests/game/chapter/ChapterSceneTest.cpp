// The chapter scene as the home screen loads it: the current chapter's scene by address, its story objects
// given their quests' levels and the earned ones in their final look; and every shipped chapter's scene
// holding a story object of a concrete kind, with its unlock effect, for each quest, a background that
// plays each background quest's animation and a tool that plays each tool quest's at its story object.
#include "game/chapter/ChapterController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "ChapterSceneFixture.h"
#include "engine/scene/GameObject.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonAssets.h"
#include "engine/ui/SpriteAssets.h"
#include "game/chapter/BackGroundController.h"
#include "game/chapter/ChapterSceneBuilder.h"
#include "game/chapter/CharacterController.h"
#include "game/chapter/CharacterSkinController.h"
#include "game/chapter/FadeStoryObject.h"
#include "game/chapter/NormalStoryObject.h"
#include "game/chapter/StoryController.h"
#include "game/chapter/ToolController.h"
#include "game/foundation/AddressablesManager.h"
#include "game/foundation/Configs.h"
#include "game/story/StoriesManager.h"

namespace {

using engine::GameObject;

// These tests reach a chapter scene by two routes. Load sets the level index, has StoriesManager
// pick the current chapter and StoryController instantiate it, then hands back its
// ChapterController. The tests that walk story->chapters instantiate each scene by its address
// instead and release it before going on to the next. On both routes skeleton data can arrive
// later than the scene, so a test that reads a skeleton first steps until it is non-null. The
// level index and the background type are static in Configs and shared by the whole run.
class ChapterSceneTest : public ChapterSceneFixture {
  protected:
    // The background type is static, so a value left by one test would otherwise reach the next
    // one in the same process.
    void TearDown() override { Configs::currentBG = BGType::Grass; }

    // The current chapter's scene, started.
    ChapterController& Load(int levelIndex) {
        // Neither InitChapters nor InitChapter takes a level, so the index has to be in place
        // before they run. It counts levels won: 8 means level 8 is won and level 9 is next.
        Configs::LevelIndex = levelIndex;
        story->InitChapters().Forget();
        auto task = controller->InitChapter();
        // EXPECT is used because a fatal ASSERT can only stand in a function returning void, and
        // this one returns a reference.
        EXPECT_TRUE(StepUntil([&] { return task.IsDone(); }, 10));
        task.Result();
        Step(2);
        // The pointer is dereferenced unchecked, so Load suits only chapters whose scene exists;
        // the test of a failing load repeats these calls itself.
        return *controller->GetCurrentChapterController();
    }
};

// With index 8 the quests at levels 2 and 8 are earned and the one at level 15 is not, so one
// scene shows both looks.
TEST_F(ChapterSceneTest, TheCurrentChaptersSceneLoadsWithEarnedObjectsInTheirFinalLook) {
    ChapterController& scene = Load(8);  // level 9 next: the key (2) and the hammer (8) are earned
    EXPECT_EQ(scene.GetGameObject().GetName(), "Chapter 1(Clone)");
    EXPECT_EQ(Configs::currentBG, BGType::Grass);
    ASSERT_EQ(scene.storyObjects.size(), 5u);
    // The loop starts at 1 to compare each object with the one before it. Equal levels are
    // accepted; only a falling level breaks the order.
    for (std::size_t i = 1; i < scene.storyObjects.size(); ++i)
        EXPECT_LE(scene.storyObjects[i - 1]->levelUnlock, scene.storyObjects[i]->levelUnlock);

    const Chapter& chapter = story->GetCurrentChapter();
    // The cast gives null both when no object matches the quest and when the match is of another
    // kind, so the one null check covers both.
    auto* door = dynamic_cast<FadeStoryObject*>(scene.GetStoryObjectType(chapter.Quests[0]));
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->levelUnlock, 2);
    EXPECT_FLOAT_EQ(door->spriteRenderer->GetColor().a, 1);
    auto* steps = dynamic_cast<NormalStoryObject*>(scene.GetStoryObjectType(chapter.Quests[1]));
    ASSERT_NE(steps, nullptr);
    EXPECT_TRUE(steps->newObject->GetGameObject().IsActiveSelf());
    auto* walls = dynamic_cast<FadeStoryObject*>(scene.GetStoryObjectType(chapter.Quests[2]));
    ASSERT_NE(walls, nullptr);
    EXPECT_FLOAT_EQ(walls->spriteRenderer->GetColor().a, 0) << "level 15 is not won yet";
    // The position is given as a pointer to the story object's own transform, so the test compares
    // addresses and not coordinates.
    EXPECT_EQ(scene.GetQuestItemPos(chapter.Quests[2]), &walls->GetTransform());
}

TEST_F(ChapterSceneTest, TheLaterQuestNamingAnObjectGivesItsLevelAndWornItemsAreLeftToTheHeroine) {
    story->chapters.resize(1);
    Chapter& c = story->chapters[0].chapter;
    // Quests 0 and 1 now share one object, with levels 2 and 8. The later quest's level must win,
    // which is why 8 is expected below even for a lookup through quest 0.
    c.Quests[1].focusPart = "door";  // the door now also stands for level 8
    ChapterSceneLayout layout;
    layout.id = "1";
    // The objects differ in objectType: the door (1) is an ordinary object with a picture frame,
    // while the walls (0) are a worn item, built with an unlock effect but no sprite renderer.
    layout.objects = {{.name = "door", .look = "Fade", .objectType = 1, .picture = "", .x = 0, .y = 0},
                      {.name = "walls", .look = "Fade", .objectType = 0, .picture = "", .x = 1, .y = 0}};
    // The small layout goes under chapter 1's own address and before Load, so that the normal
    // loading path picks it up. The lambda holds its own copy of the layout and does not depend on
    // the local variable.
    assets->Catalog().RegisterPrefab(StoryController::ChapterAddress("1"),
                                     [layout] { return ChapterSceneBuilder::Build(layout); });
    ChapterController& scene = Load(20);
    auto* door = dynamic_cast<FadeStoryObject*>(scene.GetStoryObjectType(c.Quests[0]));
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->levelUnlock, 8);
    auto* walls = dynamic_cast<FadeStoryObject*>(scene.GetStoryObjectType(c.Quests[2]));
    ASSERT_NE(walls, nullptr);
    EXPECT_EQ(walls->levelUnlock, 15);
    EXPECT_EQ(walls->spriteRenderer.Get(), nullptr) << "a worn item shows on the heroine, not in a frame";
    EXPECT_NE(walls->vfxUlockItem.Get(), nullptr);
    // A quest whose focusPart matches no object gets null from both lookups, so callers have to
    // check before using the result.
    Quest missing;
    missing.focusPart = "attic";
    EXPECT_EQ(scene.GetStoryObjectType(missing), nullptr);
    EXPECT_EQ(scene.GetQuestItemPos(missing), nullptr);
}

TEST_F(ChapterSceneTest, AMissingChapterSceneFailsItsLoad) {
    story->chapters[0].chapter.id = "no_such_chapter";
    // Index 0 makes the first chapter the current one, which is the chapter whose id was just
    // changed to one without a scene.
    Configs::LevelIndex = 0;
    story->InitChapters().Forget();
    auto task = controller->InitChapter();
    ASSERT_TRUE(StepUntil([&] { return task.IsDone(); }, 10));
    // A failed task also counts as done, so the wait above succeeds either way and the fault needs
    // its own check. No chapter controller may be left behind by the failed load.
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_EQ(controller->GetCurrentChapterController(), nullptr);
}

TEST_F(ChapterSceneTest, EveryShippedQuestFindsAConcreteStoryObjectWithItsUnlockEffect) {
    ASSERT_FALSE(story->chapters.empty());
    for (const IChapter& entry : story->chapters) {
        const Chapter& c = entry.chapter;
        SCOPED_TRACE("chapter " + c.id);
        auto task = AddressablesManager::InstantiateGameObject(StoryController::ChapterAddress(c.id));
        ASSERT_TRUE(StepUntil([&] { return task.IsDone(); }, 10));
        engine::Ref<GameObject> scene = task.Result();
        ASSERT_TRUE(scene);
        for (const Quest& q : c.Quests) {
            // Objects are matched by GameObject name against focusPart. The loop does not stop at
            // a match, so with duplicate names the last one is kept.
            StoryObject* found = nullptr;
            for (StoryObject* o : scene->GetComponentsInChildren<StoryObject>(false))
                if (o->GetGameObject().GetName() == q.focusPart) found = o;
            ASSERT_NE(found, nullptr) << q.focusPart;
            // A plain StoryObject would be found by name too, but it never calls its delivery
            // back, so the kind is checked as well.
            EXPECT_TRUE(dynamic_cast<FadeStoryObject*>(found) || dynamic_cast<NormalStoryObject*>(found))
                << q.focusPart << " is of no concrete kind";
            EXPECT_TRUE(found->vfxUlockItem) << q.focusPart;
        }
        // The scene is released and a step run before the next chapter is made, so the chapters
        // are examined one at a time.
        AddressablesManager::ReleaseInstance(scene);
        Step();
    }
}

// The skeleton data the scene loads for its heroine, background and tool stays while the scene does and is
// given back with it: the level that follows has none of the home's pictures in memory.
TEST_F(ChapterSceneTest, TheScenesSkeletonsAreGivenBackWithTheScene) {
    GameObject* scene = &Load(8).GetGameObject();
    std::vector<engine::SkeletonAnimation*> skeletons = {
        scene->GetComponentInChildren<CharacterSkinController>()->characterSkeleton.Get(),
        scene->GetComponentInChildren<BackGroundController>()->characterSkeleton.Get(),
        scene->GetComponentInChildren<ToolController>()->characterSkeleton.Get()};
    // The data loads in the background, and GetSkeleton is null until it arrives. All three must
    // be present before their data can be watched.
    ASSERT_TRUE(StepUntil(
        [&] {
            return std::all_of(skeletons.begin(), skeletons.end(),
                               [](engine::SkeletonAnimation* s) { return s->GetSkeleton() != nullptr; });
        },
        120));
    // Weak pointers watch the data without owning it; a shared_ptr here would keep it in memory
    // and defeat the test. They are taken before Destroy, after which the component pointers must
    // no longer be used.
    std::vector<std::weak_ptr<const engine::SkeletonData>> data;
    for (engine::SkeletonAnimation* s : skeletons) data.push_back(s->GetSkeleton()->GetDataPtr());
    scenes.Destroy(*scene);
    Step(2);
    // A weak pointer expires when the last owner lets go, so an unexpired one means something
    // still holds that skeleton's data after the scene has gone.
    for (std::size_t i = 0; i < data.size(); ++i) EXPECT_TRUE(data[i].expired()) << "skeleton " << i;
}

// Each background quest's animation is in its scene's background skeleton, and the cottage's door, which
// knocks from level index 20 on, startles the heroine each time.
TEST_F(ChapterSceneTest, BackgroundQuestsFindTheirAnimationAndTheCottagesKnockStartlesTheHeroine) {
    for (const IChapter& entry : story->chapters) {
        const Chapter& c = entry.chapter;
        SCOPED_TRACE("chapter " + c.id);
        auto task = AddressablesManager::InstantiateGameObject(StoryController::ChapterAddress(c.id));
        ASSERT_TRUE(StepUntil([&] { return task.IsDone(); }, 10));
        engine::Ref<GameObject> scene = task.Result();
        BackGroundController* background = scene->GetComponentInChildren<BackGroundController>();
        ASSERT_NE(background, nullptr);
        ASSERT_TRUE(StepUntil([&] { return background->characterSkeleton->GetSkeleton() != nullptr; }, 120));
        const engine::SkeletonData& data = background->characterSkeleton->GetSkeleton()->GetData();
        for (const Quest& q : c.Quests) {
            if (q.toolType == ToolType::BG) {
                EXPECT_NE(data.FindAnimation(q.tool_animation_name), nullptr) << q.tool_animation_name;
            }
        }
        // Only scenes with knockTheDoor set need the knock animation, so the others are not asked
        // for it.
        if (background->knockTheDoor) {
            EXPECT_NE(data.FindAnimation(BackGroundController::kKnockAnimation), nullptr);
        }
        AddressablesManager::ReleaseInstance(scene);
        Step();
    }

    // Index 20 is the first at which the door knocks, so this load checks the very edge of the
    // rule.
    ChapterController& cottage = Load(20);
    engine::SkeletonAnimation& heroine =
        *cottage.GetCharacterController()->characterSkinController->characterSkeleton;
    // Track 0 may have no entry, which counts as not playing.
    auto playing = [&](const char* name) {
        const engine::TrackEntry* now = heroine.GetState()->GetCurrent(0);
        return now && now->animation->name == name;
    };
    // She must not be startled yet; otherwise the wait below would succeed at once and prove
    // nothing about the knock.
    ASSERT_FALSE(playing("sock"));
    EXPECT_TRUE(StepUntil([&] { return playing("sock"); }, 90)) << "startled by the first knock";
}

// The tool shows nothing at rest; each tool quest's animation lasts about a second, draws the tool at its
// story object while it plays, and puts it away at its end.
TEST_F(ChapterSceneTest, ToolQuestsPlayTheirToolAtTheirStoryObjectAndPutItAway) {
    // Counted so that the test cannot pass by finding no tool quest in any chapter.
    int toolQuests = 0;
    for (const IChapter& entry : story->chapters) {
        const Chapter& c = entry.chapter;
        SCOPED_TRACE("chapter " + c.id);
        auto task = AddressablesManager::InstantiateGameObject(StoryController::ChapterAddress(c.id));
        ASSERT_TRUE(StepUntil([&] { return task.IsDone(); }, 10));
        engine::Ref<GameObject> scene = task.Result();
        ToolController* tool = scene->GetComponentInChildren<ToolController>();
        ASSERT_NE(tool, nullptr);
        engine::SkeletonAnimation& skeleton = *tool->characterSkeleton;
        ASSERT_TRUE(StepUntil([&] { return skeleton.GetSkeleton() != nullptr; }, 120));
        // The shown parts' bones, in the scene's units.
        auto shown = [&] {
            std::vector<engine::Vector2> at;
            const engine::Skeleton& pose = *skeleton.GetSkeleton();
            const engine::Vector3 origin = tool->GetTransform().GetLocalPosition();
            for (const engine::Slot& slot : pose.GetSlots()) {
                // A slot without an attachment or with zero alpha draws nothing, so its bone does
                // not count as shown.
                if (!slot.attachment || slot.color.a <= 0) continue;
                const engine::Bone& bone = pose.GetBones()[static_cast<std::size_t>(slot.data->bone)];
                // Bone positions are in skeleton units, so they are scaled and then moved by the
                // tool's position: with an origin of 2, a worldX of 50 and a scale of 0.01, x
                // becomes 2.5.
                at.push_back({origin.x + bone.worldX * skeleton.GetScale(),
                              origin.y + bone.worldY * skeleton.GetScale()});
            }
            return at;
        };
        EXPECT_TRUE(shown().empty()) << "the tool shows at rest";
        for (const Quest& q : c.Quests) {
            if (q.toolType != ToolType::Tool) continue;
            SCOPED_TRACE(q.tool_animation_name);
            ++toolQuests;
            const engine::Animation* animation =
                skeleton.GetSkeleton()->GetData().FindAnimation(q.tool_animation_name);
            ASSERT_NE(animation, nullptr);
            EXPECT_GE(animation->duration, 0.8f);
            EXPECT_LE(animation->duration, 1.5f);
            // Stays at zero if no object has the quest's name. It takes a local position, as shown
            // does for the tool, so the two compare only while tool and objects share a parent
            // space.
            engine::Vector3 object{};
            for (StoryObject* o : scene->GetComponentsInChildren<StoryObject>(false))
                if (o->GetGameObject().GetName() == q.focusPart)
                    object = o->GetTransform().GetLocalPosition();
            // The task is kept and not waited for, so that the pose can be read while the
            // animation is still running.
            auto playing = tool->ShowToolAnimationAsync(q.tool_animation_name);
            Step(30);
            const std::vector<engine::Vector2> parts = shown();
            EXPECT_FALSE(parts.empty()) << "nothing drawn half way";
            // The distance is straight-line: a part off by (0.9, 0.8) is about 1.20 away and
            // passes, one off by (1, 1) is about 1.41 away and fails.
            for (const engine::Vector2& p : parts)
                EXPECT_LT(std::hypot(p.x - object.x, p.y - object.y), 1.25f) << "away from " << q.focusPart;
            ASSERT_TRUE(StepUntil([&] { return playing.IsDone(); }, 120));
            // One more step runs after the task ends before the pose is read for the resting
            // state.
            Step();
            EXPECT_TRUE(shown().empty()) << "the tool is not put away";
        }
        AddressablesManager::ReleaseInstance(scene);
        Step();
    }
    EXPECT_GT(toolQuests, 0);
}

}  // namespace
