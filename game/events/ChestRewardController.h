#pragma once
// A home chest's icon: the chest skeleton in a container that hops when something lands on it, and the
// opening sequence that brings the chest to the middle of the screen, above the reward popup, and opens it
// for the rewards to come out; then the reset that brings a fresh closed chest back. A component on the
// chest's widget; main thread only.
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/task/Task.h"
#include "engine/ui/Canvas.h"
#include "game/foundation/AssetHold.h"

class ChestRewardController : public engine::Component {
  public:
    static constexpr const char* kSkeleton = "Assets/ZorvResources/Skeletons/RewardChest.json";

    engine::Ref<engine::Transform> iconContainer;
    engine::Ref<engine::SkeletonGraphic> boxChest;
    engine::Ref<engine::Canvas>
        chestCanvas;               // the canvas on the chest's parent, whose layer the sequences switch
    std::string skin = "default";  // "default": the level chest; "star": the star chest
    // Where the opened chest stands, from the screen's centre, in canvas units: under the popup's slots.
    float openedOffsetY = -430;
    float openedScale = 2;

    // The hop: up 10 and back (back-out), 0.2 s each way. Completes at once.
    void JumpStarChest(bool isKillTween);
    // Shakes, grows, moves to the middle and opens ("open"); runs onShowChestReward at the end.
    engine::Task<void> ShowBoxChest(std::function<void()> onShowChestReward);
    // "reset" then "idle"; back in place at scale 0, hops and grows back to 1 over 0.65 s.
    engine::Task<void> ResetIcon();
    // action (may be empty) runs each time the animation completes.
    void SetChestAnim(const std::string& name, float speed, bool isloop, std::function<void()> action = {});

  protected:
    void Start() override;
    void RemapReferences(const engine::CloneMap& map) override;

  private:
    engine::Task<void> LoadChest();

    AssetHold<engine::SkeletonData> skeletonData;  // loaded here, given back with this object
};
