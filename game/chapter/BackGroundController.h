#pragma once
// The background skeleton of a chapter scene: plays a quest's background animation for its delivery, and
// the door-knock loops that the later levels' scenes call for. A component of the chapter scene; the first
// one keeps the static instance.
#include <string>

#include "engine/events/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/task/Task.h"
#include "game/foundation/AssetHold.h"

class BackGroundController : public engine::Component {
  public:
    static constexpr const char* kKnockAnimation = "knock_the_door";

    static inline engine::Ref<BackGroundController> instance;
    engine::Event<> onKnockTheDoor;  // raised by the knock-and-scare loop
    engine::Ref<engine::SkeletonAnimation> characterSkeleton;
    float time = 15;  // seconds between two knocks
    // Scene data: the skeleton loaded at start when it has none, and whether this scene's door knocks.
    std::string skeletonAddress;
    bool knockTheDoor = false;

    // Plays the animation once and completes at its end; an empty or unknown name completes at once.
    engine::Task<void> ShowToolAnimationAsync(std::string animationName);
    // Once on track 0, not awaited.
    void PlaySingleAnimation(const std::string& anim);
    // From level index 12 the door knocks; from 20 each knock also startles (onKnockTheDoor). Both loops
    // end with this object.
    void CheckBackGroundState();

  protected:
    void Awake() override;
    void Start() override;

  private:
    engine::Task<void> LoadSkeleton();

    AssetHold<engine::SkeletonData> skeletonData;  // loaded here, given back with this object
    engine::Task<void> KnockLoop(bool scare);
};
