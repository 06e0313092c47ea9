#include "game/story/Chapter.h"

#include "game/foundation/Configs.h"

const Quest* Chapter::GetActiveQuest() const {
    const int levelIndex = Configs::LevelIndex;
    for (const Quest& q : quests)
        if (q.level - 1 >= levelIndex) return &q;
    return nullptr;
}
