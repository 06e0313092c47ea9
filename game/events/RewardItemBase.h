#pragma once
// The base of a reward cell on screen and its two grants: the animated one flies the cell to where the
// reward lands and credits it on arrival; the immediate one credits at once. The grant itself is
// RewardGrant's table. A component on the cell's object; a cell that flies also carries a FlyObject.
//
// The claim owns the grant, not the cell: a cell destroyed mid-flight still credits its reward when the
// flight ends, and an animated grant never touches a destroyed cell.
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/task/Task.h"
#include "game/foundation/RewardType.h"

namespace engine {
class Transform;
}

class RewardItemBase : public engine::Component {
  public:
    // Where boosters and double-crown time land: the road map's Play button. Set by the home scene; empty or
    // returning null off the home scene, where the grant then happens in place.
    static inline std::function<engine::Transform*()> playButtonTarget;

    // Gold: credited at once (the cell already flew its coins to the header), the cell stays. Boosters and
    // double-crown time fly to the Play button, lives to the header's lives widget, 0.5 s; the reward is
    // credited on landing (inside landed's preference batch when given, which runs right after the
    // credit), then the cell shrinks to nothing in 0.2 s and is hidden. Completes once the shrink has
    // started. None, Item and unknown types complete at once, granting nothing; landed still runs.
    engine::Task<void> RewardAction(RewardType rewardType, int rewardCount, std::string contact,
                                    std::function<void()> landed = {});
    // The same credit with no flight and no hiding; usable on any scene.
    void PassiveReceive(RewardType rewardType, int rewardCount, const std::string& contact);
    // The credit of the animated grant: the reward and landed's writes in one preference batch. A reward
    // whose service is missing (the scene changed mid-flight) is not credited and landed does not run, so
    // the claim's own record still owes it.
    static void CreditWithRecord(RewardType type, int count, const std::string& contact,
                                 const std::function<void()>& landed);

  private:
    engine::Transform* FlightTarget(RewardType rewardType) const;
};
