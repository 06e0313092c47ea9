/*
 * Checks that ParseOptions turns a list of argument strings into either filled options or an error
 * text, never asserting on both at once. The cases share no state: one takes the defaults, one
 * passes every option it checks in a single call, and one feeds lists that have to be refused.
 */
#include <gtest/gtest.h>

#include "app/AppOptions.h"

namespace app {
namespace {

TEST(AppOptions, DefaultsWithoutArguments) {
    ParseResult r = ParseOptions({});
    // Fatal on purpose: the lines below dereference options, which is unset when parsing fails.
    ASSERT_TRUE(r.options);
    EXPECT_FALSE(r.options->headless);
    EXPECT_EQ(r.options->scene, "Loading");
    EXPECT_FALSE(r.options->quitAfterFrames);
    EXPECT_FALSE(r.options->fixedDt);
}

TEST(AppOptions, ReadsEveryOption) {
    ParseResult r = ParseOptions({"--headless", "--data-dir", "/tmp/d", "--assets", "/tmp/a", "--scene",
                                  "GamePlay", "--quit-after-frames", "30", "--fixed-dt", "0.02", "--seed",
                                  "99", "--screenshot", "out.png"});
    ASSERT_TRUE(r.options) << r.error;
    const AppOptions& o = *r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.assetsDir, "/tmp/a");
    EXPECT_EQ(o.scene, "GamePlay");
    EXPECT_EQ(*o.quitAfterFrames, 30);
    EXPECT_DOUBLE_EQ(*o.fixedDt, 0.02);
    EXPECT_EQ(*o.seed, 99u);
    EXPECT_EQ(o.screenshotPath, "out.png");
}

TEST(AppOptions, RefusesUnknownMissingAndMalformedValues) {
    // "-1" and "0" do parse as numbers and are refused for their range; "1.5" is refused because a
    // seed is whole. "--scene" and "--data-dir" end their lists without a value.
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},
        {"--scene"},
        {"--quit-after-frames", "ten"},
        {"--quit-after-frames", "-1"},
        {"--fixed-dt", "0"},
        {"--fixed-dt", "abc"},
        {"--seed", "1.5"},
        {"--data-dir"},
    };
    for (const auto& args : bad) {
        ParseResult r = ParseOptions(args);
        EXPECT_FALSE(r.options) << args[0];
        EXPECT_FALSE(r.error.empty()) << args[0];
    }
}

}  // namespace
}  // namespace app
