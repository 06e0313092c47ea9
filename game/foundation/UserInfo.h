#pragma once
// The player's profile: name, avatar id and statistics, in preference keys.
#include <string>

#include "game/foundation/PrefProperty.h"

class UserInfo {
  public:
    // A first read makes up "Player" + 100..998 and stores it, so later reads agree.
    static std::string UserName();
    static void SetUserName(const std::string& name);
    static inline PrefString avatar{"USER_AVATAR", "1"};
    static inline PrefInt FirstTryWins{"FirstTryWins", 0};
    static inline PrefInt LivesReceived{"LivesReceived", 0};
    static inline PrefInt LivesSent{"LivesSent", 0};
    static inline PrefInt StoriesFinished{"StoriesFinished", 0};
};
