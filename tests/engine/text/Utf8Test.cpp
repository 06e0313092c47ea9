/*
 * Checks UTF-8 both ways with characters of one to four bytes, and the replacement characters that
 * malformed bytes decode to.
 */
#include <gtest/gtest.h>

#include "engine/text/Utf8.h"

namespace engine {
namespace {

TEST(Utf8, RoundTripsEveryLength) {
    std::string s = "a\u00e9\u0e17\U0001F600";
    EXPECT_EQ(Utf8::Decode(s), U"a\u00e9\u0e17\U0001F600");
    EXPECT_EQ(Utf8::Encode(Utf8::Decode(s)), s);
}

TEST(Utf8, BadBytesBecomeReplacementCharacters) {
    // The literal is split because a hex escape takes in every hex digit after it, and b is one.
    EXPECT_EQ(Utf8::Decode("a\xff"
                           "b"),
              U"a\uFFFDb");
    EXPECT_EQ(Utf8::Decode("\xe0\x80"), U"\uFFFD\uFFFD");  // cut short
}

}  // namespace
}  // namespace engine
