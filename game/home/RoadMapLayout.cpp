/*
 * Turns a level index and a level total into a row of node looks. LayoutRoadMap gives the centre
 * slot to PlayNodeLook and the other slots to NormalNodeLook; both test hardness before rewards,
 * so a hard level with rewards looks hard. No state is kept between calls.
 */
#include "game/home/RoadMapLayout.h"

namespace {
// An unset callback counts as no, so facts without callbacks still give a layout.
bool Ask(const std::function<bool(int)>& f, int index) {
    return f && f(index);
}
}  // namespace

// With 10 levels and levelIndex 9, a pending advance gives 9 + 1 >= 10, so the normal nodes are
// all hidden, finished ones included; without it 9 >= 10 is false.
bool IsOutOfLevelForNodes(const RoadMapFacts& facts) {
    return facts.isNextLevel ? facts.levelIndex + 1 >= facts.totalLevel
                             : facts.levelIndex >= facts.totalLevel;
}

NodeLook NormalNodeLook(int index, const RoadMapFacts& facts) {
    // A node past the last level would show a level that does not exist.
    if (index < 0 || index >= facts.totalLevel || IsOutOfLevelForNodes(facts)) return NodeLook::Hidden;
    if (index < facts.levelIndex) return NodeLook::Finished;
    if (Ask(facts.isHard, index)) return NodeLook::Hard;
    if (Ask(facts.hasReward, index)) return NodeLook::Gift;
    return NodeLook::Plain;
}

NodeLook PlayNodeLook(const RoadMapFacts& facts) {
    const int l = facts.levelIndex;
    if (l >= facts.totalLevel) return NodeLook::ComingSoon;
    if (Ask(facts.isHard, l)) return NodeLook::PlayHard;
    if (Ask(facts.hasReward, l)) return NodeLook::PlayGift;
    return NodeLook::Play;
}

std::vector<NodeLook> LayoutRoadMap(int nodeCount, int centerIndex, const RoadMapFacts& facts) {
    std::vector<NodeLook> looks;
    looks.reserve(static_cast<std::size_t>(nodeCount));
    for (int i = 0; i < nodeCount; ++i)
        looks.push_back(i == centerIndex ? PlayNodeLook(facts)
                                         : NormalNodeLook(facts.levelIndex + i - centerIndex, facts));
    return looks;
}

NodeLook AdvancedPlayLook(NodeLook before, bool isHard) {
    if (before == NodeLook::Hidden) return NodeLook::ComingSoon;
    if (isHard) return NodeLook::PlayHard;
    return before == NodeLook::Gift ? NodeLook::PlayGift : NodeLook::Play;
}
