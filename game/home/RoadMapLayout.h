#pragma once
// Which look each node of the road map takes for a level index: pure, so the rules are tested apart from
// the scene. Node i shows the level L + i - centerIndex; the centre node is the Play node.
#include <cstdint>
#include <functional>
#include <vector>

enum class NodeLook : std::uint8_t {
    Hidden,      // no level here (before the first, or none left)
    Finished,    // a won level, with its tick
    Plain,       // a coming level
    Hard,        // a coming hard level, with its fire
    Gift,        // a coming level with rewards, with its gift
    Play,        // the level to play
    PlayHard,    // the level to play, hard
    PlayGift,    // the level to play, with rewards
    ComingSoon,  // the Play slot once every level is played
};

struct RoadMapFacts {
    int levelIndex = 0;
    int totalLevel = 0;
    bool isNextLevel = false;  // a won level waits for the advance
    std::function<bool(int)> hasReward;
    std::function<bool(int)> isHard;
};

// No level is left to show on a normal node: while the advance is pending, the won level counts as played.
bool IsOutOfLevelForNodes(const RoadMapFacts& facts);
NodeLook NormalNodeLook(int index, const RoadMapFacts& facts);
NodeLook PlayNodeLook(const RoadMapFacts& facts);
std::vector<NodeLook> LayoutRoadMap(int nodeCount, int centerIndex, const RoadMapFacts& facts);
// The look the node right of the Play node takes when it slides into the centre during the advance.
NodeLook AdvancedPlayLook(NodeLook before, bool isHard);
