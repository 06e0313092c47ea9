#pragma once
// One story chapter: its name, its level range and the quests its levels earn. A plain record.
#include <string>
#include <vector>

struct Quest {
    int level = 0;  // 1-based level whose win earns the quest
    std::string questItemName;
};

struct Chapter {
    std::string chapter_name;
    int levelStart = 1;  // 1-based, inclusive
    int levelEnd = 1;
    int index = 0;  // position in the story, numbered at start
    std::vector<Quest> quests;

    // The first quest not yet earned: level - 1 at least the current level index; null when none.
    const Quest* GetActiveQuest() const;
};
