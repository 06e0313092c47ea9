#pragma once
// The chapter scenes' tests: the foundation's managers with the story's, the shipped chapter scenes
// registered with their sprites and skeletons.
#include "../foundation/FoundationFixture.h"
#include "engine/scene/GameObject.h"
#include "engine/skeleton/SkeletonAssets.h"
#include "engine/ui/SpriteAssets.h"
#include "game/chapter/ChapterSceneBuilder.h"
#include "game/chapter/StoryController.h"
#include "game/story/StoriesManager.h"

class ChapterSceneFixture : public foundation_test::FoundationFixture {
  protected:
    void SetUp() override {
        engine::SpriteAssets::RegisterLoaders();
        engine::SkeletonAssets::RegisterLoaders();
        Start();
        ChapterSceneBuilder::RegisterPrefabs(*assets);
        engine::GameObject& managers = engine::GameObject::Create("Managers");
        story = &managers.AddComponent<StoriesManager>();
        controller = &managers.AddComponent<StoryController>();
    }

    StoriesManager* story = nullptr;
    StoryController* controller = nullptr;
};
