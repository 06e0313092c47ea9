// The language set-up: the first-run choice from the device language, the fixed locale positions, the
// change announcement, ZqLanguage texts, the language list and the Chinese fallback font; and the shipped
// string tables of the nine locales.
#include "game/foundation/LanguageLoader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>

#include "FoundationFixture.h"
#include "engine/l10n/Localization.h"
#include "engine/prefs/Prefs.h"
#include "engine/text/FontLibrary.h"
#include "game/foundation/Configs.h"
#include "game/foundation/TGlobal.h"
#include "game/foundation/TextFontManager.h"

namespace {

using engine::GameObject;

TEST(LanguageLoader, FirstRunTakesTheDeviceLanguageAndEnglishForAnyOther) {
    // Among the Chinese locales, Taiwan, Hong Kong and the Hant script give "zh"; mainland China,
    // Singapore and a bare "zh" give English. "C" and the empty text stand for a system without a
    // usable locale and give English too.
    const std::pair<const char*, const char*> cases[] = {
        {"ar_EG.UTF-8", "ar"}, {"fr_FR", "fr"},   {"id_ID", "id"},       {"pt_BR", "pt"},
        {"es_ES", "es"},       {"th_TH", "th"},   {"vi_VN", "vi"},       {"zh_TW.UTF-8", "zh"},
        {"zh_HK", "zh"},       {"zh_Hant", "zh"}, {"zh_CN.UTF-8", "en"}, {"zh_SG", "en"},
        {"zh", "en"},          {"en_US", "en"},   {"de_DE", "en"},       {"ja_JP", "en"},
        {"C", "en"},           {"", "en"}};
    for (auto [locale, symbol] : cases)
        EXPECT_EQ(LanguageLoader::SymbolOf(SystemLanguageFromLocale(locale)), symbol) << locale;
}

TEST(LanguageLoader, ZqLanguagePicksTheCurrentLanguageAndEnglishOtherwise) {
    // Each field holds its own symbol, so the text returned names the field that was picked. The
    // fields come in an order of their own, not that of the locale positions.
    ZqLanguage t{"zh", "pt", "fr", "es", "vi", "en", "ar", "id", "th"};
    // Preferences are cleared here and again at the end, so the test meets no value from an
    // earlier one and leaves none behind.
    engine::Prefs::DeleteAll();
    for (const char* s : {"ar", "zh", "fr", "id", "pt", "es", "th", "vi"}) {
        Configs::CurrentLanguage = std::string(s);
        EXPECT_EQ(t.GetText(), s);
    }
    // No field belongs to "de", so the English text has to come back; this goes through
    // LanguageLoader's own entry point instead of GetText.
    Configs::CurrentLanguage = std::string("de");
    EXPECT_EQ(LanguageLoader::GetLocalizeString(t), "en");
    Configs::CurrentLanguage = std::string("en");
    EXPECT_EQ(t.GetText(), "en");
    engine::Prefs::DeleteAll();
}

// Fixture for the whole start-up flow: a live Localization, the Chinese font to compare with, and
// a counter of change announcements. Tests call Make and then step until the counter reaches the
// number they expect.
class LanguageLoaderFlow : public foundation_test::FoundationFixture {
  protected:
    void SetUp() override {
        Start();
        // The fallback list is static, so it is reset before and after each test; otherwise a font
        // added by one would be seen by the next.
        engine::FontLibrary::ResetFallbacks();
        chinese = TextFontManager::LoadChineseFont();
    }
    void TearDown() override { engine::FontLibrary::ResetFallbacks(); }

    // The loading scene's loader and font manager; the loader starts on the next frame.
    LanguageLoader& Make(SystemLanguage device) {
        // The hook is static and has to be replaced before the loader starts, since a first run
        // asks it for the device language. Each Make overwrites the one before.
        LanguageLoader::deviceLanguage = [device] { return device; };
        GameObject::Create("TextFontManager").AddComponent<TextFontManager>();
        auto& loader = GameObject::Create("LanguageLoader").AddComponent<LanguageLoader>();
        // Attached in the same frame the loader is created, one frame before it starts, so the
        // start-up announcement is counted as well.
        changedHandle = loader.languageChanged.Add([this] { ++changed; });
        return loader;
    }
    // Compares pointers, not names: it holds only if the listed font is the very object
    // LoadChineseFont returned in SetUp.
    bool ChineseListed() const {
        const auto& list = engine::FontLibrary::Fallbacks();
        return std::find(list.begin(), list.end(), chinese) != list.end();
    }

    engine::Localization l10n;
    std::shared_ptr<engine::Font> chinese;
    engine::EventHandle changedHandle;
    int changed = 0;
};

TEST_F(LanguageLoaderFlow, TraditionalChineseDeviceStartsInChineseWithTheFallbackFont) {
    ASSERT_TRUE(chinese) << "the font resource names an installed family";
    // Takes the font off the list first, so that finding it there later proves the start-up added
    // it.
    engine::FontLibrary::RemoveFallback(chinese);
    engine::LogCapture log;
    LanguageLoader& loader = Make(SystemLanguage::ChineseTraditional);
    // Waits for both the loaded flag and the first announcement, because the checks below need the
    // language fully applied.
    ASSERT_TRUE(StepUntil([&] { return loader.isLocaleLoaded && changed == 1; }));
    // The default of -1 tells a key that was never written from the 0 that marks the first run as
    // done.
    EXPECT_EQ(engine::Prefs::GetInt("firstTime", -1), 0);
    EXPECT_EQ(Configs::CurrentLanguage.Get(), "zh");
    // Positions follow the order ar, zh, en, fr, id, pt, es, th, vi, counted from 0, so "zh" is 1.
    EXPECT_EQ(l10n.SelectedIndex(), 1);
    EXPECT_TRUE(ChineseListed());
    EXPECT_TRUE(log.Contains("XXX localization initialized True"));
    EXPECT_TRUE(log.Contains("XXX locale count9"));
    EXPECT_EQ(TGlobal::GetLocalizedString("Zorv", "level"), "關卡");
}

TEST_F(LanguageLoaderFlow, SimplifiedChineseDeviceStartsInEnglishWithoutTheFallbackFont) {
    LanguageLoader& loader = Make(SystemLanguage::ChineseSimplified);
    ASSERT_TRUE(StepUntil([&] { return loader.isLocaleLoaded && changed == 1; }));
    EXPECT_EQ(Configs::CurrentLanguage.Get(), "en");
    EXPECT_EQ(l10n.SelectedIndex(), 2);
    // The font is not taken off by hand in this test, so the check passes only if an English start
    // leaves it unlisted.
    EXPECT_FALSE(ChineseListed());
}

TEST_F(LanguageLoaderFlow, ASecondRunKeepsThePlayersChoice) {
    // A stored 0 means the first run is over, so the Thai device language passed to Make must be
    // ignored in favour of the stored "fr".
    engine::Prefs::SetInt("firstTime", 0);
    Configs::CurrentLanguage = std::string("fr");
    LanguageLoader& loader = Make(SystemLanguage::Thai);
    ASSERT_TRUE(StepUntil([&] { return loader.isLocaleLoaded && changed == 1; }));
    EXPECT_EQ(Configs::CurrentLanguage.Get(), "fr");
    EXPECT_EQ(l10n.SelectedIndex(), 3);
    EXPECT_EQ(loader.GetLanguageName(), "Français");
    // The extra argument is put into the table's text, which shows that the French table is the
    // one in use.
    EXPECT_EQ(TGlobal::GetLocalizedString("Zorv", "day", "3"), "Jour 3");
}

TEST_F(LanguageLoaderFlow, EveryLanguageSelectsItsFixedPositionAndAnnouncesEachTime) {
    engine::Prefs::SetInt("firstTime", 0);
    LanguageLoader& loader = Make(SystemLanguage::English);
    ASSERT_TRUE(StepUntil([&] { return loader.isLocaleLoaded && changed == 1; }));
    const char* order[] = {"ar", "zh", "en", "fr", "id", "pt", "es", "th", "vi"};
    for (int i = 0; i < 9; ++i) {
        Configs::CurrentLanguage = std::string(order[i]);
        loader.ApplyLanguage();
        // The start-up announcement counts as 1, so the first pass, with i = 0, waits for 2 and
        // the last, with i = 8, for 10. The repeat after the loop makes 11.
        ASSERT_TRUE(StepUntil([&] { return changed == i + 2; }));
        EXPECT_EQ(l10n.SelectedIndex(), i) << order[i];
    }
    // Created after the loop, so the message found can only come from the repeated call.
    engine::LogCapture log;
    loader.ApplyLanguage();  // the same language again still announces
    ASSERT_TRUE(StepUntil([&] { return changed == 11; }));
    EXPECT_TRUE(log.Contains("xxx VI"));
}

TEST_F(LanguageLoaderFlow, AnUnknownSymbolReadsEnglishButStaysStored) {
    engine::Prefs::SetInt("firstTime", 0);
    Configs::CurrentLanguage = std::string("de");
    LanguageLoader& loader = Make(SystemLanguage::English);
    ASSERT_TRUE(StepUntil([&] { return loader.isLocaleLoaded && changed == 1; }));
    // Position 2 is English. The selection falls back, but the stored symbol is left as it is, so
    // code that reads CurrentLanguage still sees "de".
    EXPECT_EQ(l10n.SelectedIndex(), 2);
    EXPECT_EQ(Configs::CurrentLanguage.Get(), "de");
    EXPECT_EQ(loader.GetLanguageName(), "English");
    ASSERT_TRUE(loader.languages);
    ASSERT_EQ(loader.languages->values.size(), 9u);
    // The list follows the same order as the locale positions: "vi" is the last of nine in both.
    EXPECT_EQ(loader.languages->values[8].symbol, "vi");
}

TEST_F(LanguageLoaderFlow, TheFallbackFontIsAddedOnceAndRemovingItTwiceOnlyLogs) {
    ASSERT_TRUE(chinese);
    auto& fonts = GameObject::Create("Fonts").AddComponent<TextFontManager>();
    engine::FontLibrary::RemoveFallback(chinese);
    // Measured after the font is taken off, so exactly one more entry is expected however many
    // other fallbacks the library has.
    const std::size_t before = engine::FontLibrary::Fallbacks().size();
    engine::LogCapture log;
    fonts.LoadNotoSanFallBackFont();
    fonts.LoadNotoSanFallBackFont();
    EXPECT_EQ(engine::FontLibrary::Fallbacks().size(), before + 1);
    EXPECT_EQ(engine::FontLibrary::Fallbacks().back(), chinese) << "appended at the end";
    // The second load finds the font and only logs; a count of 1 also shows that the first load
    // did not log it.
    EXPECT_EQ(log.Count("NotoSansSC-Bold SDF already in fallback font list"), 1u);
    fonts.RemoveNotoSanFallBackFont();
    fonts.RemoveNotoSanFallBackFont();
    EXPECT_FALSE(ChineseListed());
    EXPECT_EQ(log.Count("NotoSansSC-Bold SDF not found in fallback font list"), 1u);
}

// Every table of every locale carries the English keys, each with a text, the XXX markers kept.
TEST(StringTables, EveryLocaleTranslatesEveryKey) {
    const auto root = std::filesystem::path(ZORV_SOURCE_DIR) / "assets/Localization";
    auto read = [&](const std::string& table, const std::string& code) {
        // A missing file is recorded with its name here, and the parse of the empty stream then
        // throws and ends the test. EXPECT is used because ASSERT cannot stand in a lambda that
        // returns a value.
        std::ifstream in(root / table / (code + ".json"));
        EXPECT_TRUE(in) << table << "/" << code;
        return nlohmann::json::parse(in);
    };
    for (const char* table : {"Zorv", "Events", "StoryIntro", "LocalVariable"}) {
        nlohmann::json en = read(table, "en");
        for (const char* code : {"ar", "zh", "fr", "id", "pt", "es", "th", "vi"}) {
            nlohmann::json other = read(table, code);
            // Equal sizes together with the check of each English key below mean equal key sets: a
            // surplus key in a translation fails here, a missing one there.
            EXPECT_EQ(other.size(), en.size()) << table << "/" << code;
            int translated = 0;
            for (const auto& [key, text] : en.items()) {
                // Has to stop the test, because reading a missing key with other[key] would insert
                // a null, which get<std::string> then refuses.
                ASSERT_TRUE(other.contains(key)) << table << "/" << code << " lacks " << key;
                const std::string mine = other[key].get<std::string>();
                EXPECT_FALSE(mine.empty()) << key;
                if (text.get<std::string>().find("XXX") != std::string::npos) {
                    EXPECT_NE(mine.find("XXX"), std::string::npos) << table << "/" << code << " " << key;
                }
                translated += mine != text.get<std::string>();
            }
            // A few words (Level, Normal) are the same in some languages; most texts are not.
            EXPECT_GE(translated * 10, static_cast<int>(en.size()) * 7) << table << "/" << code;
        }
    }
}

// A key the code names but no table holds shows the player "GetEntry of table null ..." instead of a text.
TEST(StringTables, EveryKeyTheCodeAsksForByNameIsInItsEnglishTable) {
    const auto source = std::filesystem::path(ZORV_SOURCE_DIR);
    // Matches only calls whose table and key are both string literals; a key built at run time is
    // not checked. The \s* parts also match line breaks, so a call split over two lines is found.
    const std::regex call(R"re(GetLocalizedString\(\s*"(\w+)"\s*,\s*"([^"]+)")re");
    std::map<std::string, nlohmann::json> tables;
    int asked = 0;
    for (const char* folder : {"game", "app"})
        for (const auto& file : std::filesystem::recursive_directory_iterator(source / folder)) {
            if (file.path().extension() != ".cpp" && file.path().extension() != ".h") continue;
            std::ifstream in(file.path());
            // The whole file is read as one text so that a call may span lines. The extra
            // parentheses around the first iterator keep the line from being parsed as a function
            // declaration.
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
                std::string table = (*it)[1];
                // The code may use these two short names for the same table, while the folder on
                // disk has the long one.
                if (table == "LV" || table == "lv") table = "LocalVariable";
                if (!tables.count(table)) {
                    std::ifstream en(source / "assets/Localization" / table / "en.json");
                    // Each table is read once and kept. A table without a file becomes an empty
                    // object, so each key asked of it is reported by name instead of the parse
                    // throwing.
                    tables[table] = en ? nlohmann::json::parse(en) : nlohmann::json::object();
                }
                EXPECT_TRUE(tables[table].contains((*it)[2].str()))
                    << file.path().filename() << " asks " << table << " for " << (*it)[2];
                ++asked;
            }
        }
    // Without this the test would pass with nothing checked if the pattern or the folders stopped
    // matching.
    EXPECT_GT(asked, 20) << "the scan found the code's calls";
}

}  // namespace
