/*
 * Keeps the player's name in one preference key, where the getter writes a generated default
 * through the setter before its own read.
 */
#include "game/foundation/UserInfo.h"

#include "engine/core/Random.h"

namespace {
constexpr const char* UserNameKey = "USER_NAME";
}

std::string UserInfo::UserName() {
    if (!engine::Prefs::HasKey(UserNameKey)) {
        SetUserName("Player" + std::to_string(engine::Random::Range(100, 999)));
    }
    return engine::Prefs::GetString(UserNameKey, "");
}

void UserInfo::SetUserName(const std::string& name) {
    engine::Prefs::SetString(UserNameKey, name);
}
