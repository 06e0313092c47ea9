/*
 * Pins down the static Random generator: Seed restarts its sequence, integer ranges leave out
 * their upper end, and float ranges may touch theirs.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace engine {
namespace {

TEST(Random, SameSeedGivesSameSequence) {
    Random::Seed(42);
    std::vector<int> a;
    for (int i = 0; i < 20; ++i) a.push_back(Random::Range(0, 1000));
    Random::Seed(42);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::Range(0, 1000), a[i]);
}

TEST(Random, RangesStayInsideTheirBounds) {
    Random::Seed(7);
    bool sawLow = false, sawHigh = false;
    // With only three possible integers, 5000 draws make missing 3 or 5 practically impossible.
    for (int i = 0; i < 5000; ++i) {
        int v = Random::Range(3, 6);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 6);
        sawLow |= v == 3;
        sawHigh |= v == 5;
        float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawLow && sawHigh);
}

TEST(Random, EmptyIntegerRangeYieldsItsStartWithALogLine) {
    LogCapture log;
    // Equal and reversed bounds both count as empty, and each call logs once, hence two lines.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(9, 2), 9);
    EXPECT_EQ(log.Count("empty range"), 2u);
}

TEST(Random, GuidIsThirtyTwoHexDigits) {
    std::string g = Random::Guid();
    ASSERT_EQ(g.size(), 32u);
    EXPECT_EQ(g.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(g, Random::Guid());
}

}  // namespace
}  // namespace engine
