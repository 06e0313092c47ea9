#pragma once
// The grant table: credits one reward to the service that owns it: coins to the wallet, boosters (or timed
// free use of the two level-start boosters) to the booster store, lives and limitless-lives seconds to the
// lives service, double-crown seconds to the reward manager. Every reward of the game ends here, through
// the reward cells' grants or a popup that pays at once; callers may wrap it in their own preference batch,
// so a claim and its reward are saved together. Main thread only.
#include <string_view>

#include "game/foundation/RewardItemData.h"
#include "game/foundation/RewardType.h"

class RewardGrant {
  public:
    // Throws std::invalid_argument for a type it cannot credit (an unknown name, None, Item, or a service
    // missing from the scene), before anything is written.
    static void Grant(const RewardItemData& reward);
    static bool CanGrant(const RewardItemData& reward);

    // Whether the table credits the type at all: not None, Item or a value outside it.
    static bool GrantsSomething(RewardType type);
    // Whether it credits the type now, with its service present.
    static bool CanGrant(RewardType type);
    // The table by type; None, Item, a value outside the table or a missing service grant nothing. contact
    // "s" turns an Airplane or MegaClock count into seconds of free use.
    static void Grant(RewardType type, int count, std::string_view contact);
};
