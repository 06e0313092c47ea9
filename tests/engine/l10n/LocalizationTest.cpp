/*
 * Checks how choosing a locale loads its JSON tables over several frames and then announces the
 * change. SetUp writes the files, SelectLocaleAsync starts the load, and Step runs frames until it
 * can finish. Lookups are made only after stepping, since the tables are not there when the call
 * returns.
 */
#include <gtest/gtest.h>

#include "AssetFixture.h"
#include "engine/l10n/Localization.h"

namespace engine {
namespace {

class LocalizationTest : public test::AssetFixture {
  protected:
    void SetUp() override {
        files.Write("Localization/Zorv/en.json", R"({"level": "Level", "play": "Play"})");
        files.Write("Localization/Zorv/fr.json", R"({"level": "Niveau"})");
        files.Write("Localization/Events/en.json", R"({"chest": "Chest"})");
        // Invalid on purpose, so that fr has one good table and one that fails.
        files.Write("Localization/Events/fr.json", R"(not json)");
        Start();
    }
    Localization l10n{{"Zorv", "Events"}};
};

TEST_F(LocalizationTest, LocalesKeepTheirFixedPositions) {
    const auto& all = Localization::AvailableLocales();
    std::vector<std::string> codes;
    for (const auto& l : all) codes.push_back(l.code);
    // Locales are selected by position, so a reordering would change what a number means: 2 is en,
    // and 8 is the last valid position.
    EXPECT_EQ(codes, (std::vector<std::string>{"ar", "zh", "en", "fr", "id", "pt", "es", "th", "vi"}));
    EXPECT_EQ(Localization::IndexOf("en"), 2);
    EXPECT_EQ(Localization::IndexOf("xx"), -1);
}

TEST_F(LocalizationTest, SelectingLoadsTheTablesOnLaterFramesThenAnnounces) {
    int announced = 0;
    EventHandle h = l10n.selectedLocaleChanged.Add([&] { ++announced; });
    Task<void> t = l10n.SelectLocaleAsync(2);
    EXPECT_FALSE(l10n.IsReady());
    Step(5);
    ASSERT_TRUE(l10n.IsReady());
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(l10n.SelectedLocale()->code, "en");
    ASSERT_NE(l10n.GetEntry("Zorv", "level"), nullptr);
    EXPECT_EQ(*l10n.GetEntry("Zorv", "level"), "Level");
    EXPECT_EQ(l10n.GetEntry("Zorv", "missing"), nullptr);
    EXPECT_EQ(l10n.GetTable("Nope"), nullptr);
    l10n.selectedLocaleChanged.Remove(h);
}

TEST_F(LocalizationTest, ATableThatFailsToLoadIsEmptyAndTheLocaleIsStillReady) {
    LogCapture log;
    Task<void> t = l10n.SelectLocaleAsync(Localization::IndexOf("fr"));
    Step(5);
    ASSERT_TRUE(l10n.IsReady());
    EXPECT_EQ(*l10n.GetEntry("Zorv", "level"), "Niveau");
    // A failed table exists but is empty, unlike an unknown name, which gives null.
    ASSERT_NE(l10n.GetTable("Events"), nullptr);
    EXPECT_EQ(l10n.GetTable("Events")->Size(), 0u);
    EXPECT_TRUE(log.Contains("Localization/Events/fr.json"));
}

TEST_F(LocalizationTest, ALaterSelectionWinsOverOneStillLoading) {
    Task<void> first = l10n.SelectLocaleAsync(Localization::IndexOf("fr"));
    // Starts before any frame has run for the first, so fr must not replace en whenever its load
    // ends.
    Task<void> second = l10n.SelectLocaleAsync(Localization::IndexOf("en"));
    Step(8);
    EXPECT_EQ(l10n.SelectedLocale()->code, "en");
    EXPECT_EQ(*l10n.GetEntry("Zorv", "level"), "Level");
}

TEST_F(LocalizationTest, OutOfRangeSelectionKeepsTheCurrentLocale) {
    Task<void> t = l10n.SelectLocaleAsync(2);
    Step(5);
    LogCapture log;
    // The refusal is immediate: the task is done without a frame being stepped.
    Task<void> bad = l10n.SelectLocaleAsync(9);
    EXPECT_TRUE(bad.IsDone());
    EXPECT_EQ(l10n.SelectedLocale()->code, "en");
    EXPECT_TRUE(log.Contains("no locale at position 9"));
}

}  // namespace
}  // namespace engine
