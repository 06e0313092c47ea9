#pragma once
// The tool of a chapter scene (a hammer, a brush...): a skeleton that plays a quest's delivery animation.
// A component of the chapter scene; the first one keeps the static instance.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/task/Task.h"
#include "game/foundation/AssetHold.h"

class ToolController : public engine::Component {
  public:
    static inline engine::Ref<ToolController> instance;
    engine::Ref<engine::SkeletonAnimation> characterSkeleton;
    std::string skeletonAddress;  // scene data: the skeleton loaded at start when it has none

    // Plays the animation once and completes at its end; an empty or unknown name completes at once.
    engine::Task<void> ShowToolAnimationAsync(std::string animationName);

  protected:
    void Awake() override;
    void Start() override;

  private:
    engine::Task<void> LoadSkeleton();

    AssetHold<engine::SkeletonData> skeletonData;  // loaded here, given back with this object
};
