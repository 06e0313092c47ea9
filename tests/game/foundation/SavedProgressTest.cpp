/*
 * Checks how progress, tutorial and profile values are saved, against a real preference file. The
 * tests write through the static properties of Configs, TutorialData and UserInfo, then read back
 * through the same property or by raw key, which pins both key names and stored forms. The
 * properties find their values in whichever store is installed, so a fresh folder gives each
 * fixture test a new player. Reopening the store in between shows what reached the file. The two
 * plain Configs tests at the end need no store, but they read and change globals that must be left
 * at their built-in values.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "engine/core/Random.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "game/foundation/Configs.h"
#include "game/foundation/TutorialData.h"
#include "game/foundation/UserInfo.h"

namespace {

// A preference file in a temporary folder that a test can close and reopen, as a restart would.
class SavedProgressTest : public ::testing::Test {
  protected:
    SavedProgressTest() {
        // The process id keeps test processes running side by side out of each other's folder. It
        // is still emptied first, since ids are reused and an interrupted run may have left files.
        dir = std::filesystem::temp_directory_path() / ("zorv-progress-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Reopen();
    }
    ~SavedProgressTest() override {
        // The order matters: detach the store from Prefs, close it, and only then delete the
        // folder that holds its file.
        engine::Prefs::Install(nullptr);
        store.reset();
        std::filesystem::remove_all(dir);
        // default_coin is a global, not a saved value, so the fresh folder doesn't reset it. The
        // new player test relies on 100.
        Configs::default_coin = 100;
    }
    // Prefs is given a plain pointer, so it is cleared before the store is destroyed. The explicit
    // reset is needed too: assigning the result of make_unique alone would open the second store
    // on the file before the first had closed it.
    void Reopen() {
        engine::Prefs::Install(nullptr);
        store.reset();
        store = std::make_unique<engine::PreferenceStore>(dir / "prefs.db");
        engine::Prefs::Install(store.get());
    }
    std::filesystem::path dir;
    std::unique_ptr<engine::PreferenceStore> store;
};

TEST_F(SavedProgressTest, NewPlayerReadsEveryDefault) {
    EXPECT_EQ(Configs::LevelIndex, 0);
    EXPECT_EQ(Configs::Coin, 100);
    EXPECT_EQ(Configs::CurrentFreeLive, 0);
    EXPECT_EQ(Configs::StarChess, 0);
    EXPECT_EQ(Configs::PlayerLevelRaceCount, 0);
    EXPECT_FALSE(Configs::IsNextLevel);
    EXPECT_FALSE(Configs::UpdateLevelChess);
    EXPECT_FALSE(Configs::IsEndOfDayShowStarterPack);
    EXPECT_EQ(Configs::ActiveCrown.Get(), "crown_blue");
    EXPECT_EQ(Configs::ActiveCrownIndex, -1);
    EXPECT_EQ(Configs::CurrentCrownCollected, 0);
    EXPECT_EQ(Configs::TotalCrownsCollected, 0);
    EXPECT_EQ(Configs::CurrentRoadMapLevel, 0);
    EXPECT_EQ(Configs::CurrentLanguage.Get(), "en");
    EXPECT_FALSE(Configs::IsSupportHaptic);
    EXPECT_FALSE(TutorialData::IsFinishTutLevel1);
    EXPECT_FALSE(TutorialData::IsFinishTutLevel18);
    EXPECT_EQ(UserInfo::avatar.Get(), "1");
    EXPECT_EQ(UserInfo::FirstTryWins, 0);
    // A getter that stored its default would freeze it, and a changed default_coin could then no
    // longer reach players who haven't written a coin total.
    EXPECT_EQ(store->KeyCount(), 0u) << "reading defaults writes nothing";
}

TEST_F(SavedProgressTest, EveryPropertySurvivesARestartUnderItsKey) {
    Configs::LevelIndex = 42;
    Configs::Coin = 7;
    Configs::CurrentFreeLive = 2;
    Configs::StarChess = 9;
    Configs::PlayerLevelRaceCount = 4;
    Configs::IsNextLevel = true;
    Configs::UpdateLevelChess = true;
    Configs::IsEndOfDayShowStarterPack = true;
    Configs::ActiveCrown = std::string("crown_red");
    Configs::ActiveCrownIndex = 3;
    Configs::CurrentCrownCollected = 5;
    Configs::TotalCrownsCollected = 6;
    Configs::CurrentRoadMapLevel = 8;
    Configs::CurrentLanguage = std::string("th");
    Configs::IsSupportHaptic = true;
    TutorialData::IsFinishTutLevel3 = true;
    TutorialData::IsFinishTutLevel13 = true;
    UserInfo::avatar = std::string("12");
    UserInfo::FirstTryWins = 11;
    UserInfo::LivesReceived = 13;
    Reopen();
    // These are the names found in players' files, and several differ from the property's own,
    // such as save_coin_key for Coin. Renaming one would lose the saved value. Flags are listed as
    // 1 because they are stored as integers.
    struct Key {
        const char* key;
        int value;
    } ints[] = {{"LevelIndex", 42},          {"save_coin_key", 7},
                {"SaveFreeLive", 2},         {"save_star_chess_key", 9},
                {"PlayerLevelRaceCount", 4}, {"IsNextLevel", 1},
                {"UpdateLevelChess", 1},     {"IsEndOfDayShowStarterPack", 1},
                {"ActiveCrownIndex", 3},     {"CurrentCrownCollected", 5},
                {"TotalCrownsCollected", 6}, {"CurrentRoadMapLevel", 8},
                {"IsSupportHaptic", 1},      {"IsFinishTutLevel3", 1},
                {"IsFinishTutLevel13", 1},   {"FirstTryWins", 11},
                {"LivesReceived", 13}};
    // No row expects -99, so a missing key can't pass as a stored value.
    for (const auto& k : ints) EXPECT_EQ(engine::Prefs::GetInt(k.key, -99), k.value) << k.key;
    EXPECT_EQ(engine::Prefs::GetString("ActiveCrown"), "crown_red");
    EXPECT_EQ(engine::Prefs::GetString("CURRENT_LANGUAGE"), "th");
    EXPECT_EQ(engine::Prefs::GetString("USER_AVATAR"), "12");
    EXPECT_EQ(Configs::LevelIndex, 42);
    EXPECT_TRUE(Configs::IsNextLevel);
    EXPECT_TRUE(TutorialData::IsFinishTutLevel13);
    // Never written here, so it shows that tutorial flags don't share a key.
    EXPECT_FALSE(TutorialData::IsFinishTutLevel5);
}

TEST_F(SavedProgressTest, IntegerFlagsAreTrueOnlyForOne) {
    // 2 and -1 are the telling values: a plain nonzero test would read them as true, while these
    // flags compare with 1.
    for (int stored : {0, 1, 2, -1}) {
        engine::Prefs::SetInt("IsNextLevel", stored);
        engine::Prefs::SetInt("UpdateLevelChess", stored);
        engine::Prefs::SetInt("IsFinishTutLevel7", stored);
        EXPECT_EQ(static_cast<bool>(Configs::IsNextLevel), stored == 1) << stored;
        EXPECT_EQ(static_cast<bool>(Configs::UpdateLevelChess), stored == 1) << stored;
        EXPECT_EQ(static_cast<bool>(TutorialData::IsFinishTutLevel7), stored == 1) << stored;
    }
    Configs::IsNextLevel = false;
    // Writing false stores 0 and keeps the key; had the key been removed, the fallback of -1 would
    // come back.
    EXPECT_EQ(engine::Prefs::GetInt("IsNextLevel", -1), 0);
}

TEST_F(SavedProgressTest, HapticSupportIsThePresenceOfItsKey) {
    Configs::IsSupportHaptic = true;
    EXPECT_EQ(engine::Prefs::GetInt("IsSupportHaptic", 0), 1);
    // Unlike the integer flags, false is stored by deleting the key. Writing 0 by hand therefore
    // switches support on, as the last check shows.
    Configs::IsSupportHaptic = false;
    EXPECT_FALSE(engine::Prefs::HasKey("IsSupportHaptic"));
    engine::Prefs::SetInt("IsSupportHaptic", 0);
    EXPECT_TRUE(Configs::IsSupportHaptic) << "any stored value counts";
}

TEST_F(SavedProgressTest, CoinFollowsDefaultCoinUntilItsFirstWrite) {
    EXPECT_EQ(Configs::Coin, 100);
    Configs::default_coin = 250;  // a remote value arrived
    EXPECT_EQ(Configs::Coin, 250);
    // With no key stored, the read part gives the default of 250, and the sum of 260 is written.
    // From then on the key exists and default_coin no longer matters.
    Configs::Coin += 10;
    Configs::default_coin = 999;
    EXPECT_EQ(Configs::Coin, 260);
}

TEST_F(SavedProgressTest, UserNameIsMadeUpOnceAndKept) {
    engine::Random::Seed(3);
    std::string first = UserInfo::UserName();
    ASSERT_EQ(first.rfind("Player", 0), 0u);
    // Skips the six letters of "Player". The number that follows has three digits, with 998 as the
    // highest accepted.
    int number = std::stoi(first.substr(6));
    EXPECT_GE(number, 100);
    EXPECT_LE(number, 998);
    // The generator isn't seeded again, so the same name after reopening comes from the file and
    // not from a repeated draw.
    Reopen();
    EXPECT_EQ(UserInfo::UserName(), first);
}

TEST_F(SavedProgressTest, NothingValidatesWhatIsStored) {
    // The properties store what they are given, even a level far beyond TotalLevel, so code that
    // uses these values must check the range itself.
    Configs::Coin = -50;
    Configs::LevelIndex = 5000;
    Configs::CurrentLanguage = std::string("xx");
    EXPECT_EQ(Configs::Coin, -50);
    EXPECT_EQ(Configs::LevelIndex, 5000);
    EXPECT_EQ(Configs::CurrentLanguage.Get(), "xx");
}

// The compiler's assignment once made `Configs::Coin = Configs::StarChess` rebind Coin to the star chest's
// key, so every later coin read and write went to "StarChess".
TEST_F(SavedProgressTest, AssigningOnePropertyToAnotherCopiesTheValueAndKeepsTheKey) {
    const std::string coinKey = Configs::Coin.Key();
    Configs::Coin = 40;
    Configs::StarChess = 7;
    // Both sides have the same type, so this picks the copy assignment and not the one taking an
    // int. It has to write the other property's value, 7, under Coin's own key.
    Configs::Coin = Configs::StarChess;
    EXPECT_EQ(Configs::Coin.Key(), coinKey);
    EXPECT_EQ(store->GetInt(coinKey), 7);
    // A later write must stay with Coin: StarChess still reads 7, so the two share no key.
    Configs::Coin = 9;
    EXPECT_EQ(Configs::StarChess, 7);

    const std::string crownKey = Configs::ActiveCrown.Key();
    Configs::CurrentLanguage = std::string("fr");
    Configs::ActiveCrown = Configs::CurrentLanguage;
    EXPECT_EQ(Configs::ActiveCrown.Key(), crownKey);
    EXPECT_EQ(store->GetString(crownKey), "fr");

    const std::string chestKey = Configs::UpdateLevelChess.Key();
    Configs::IsNextLevel = true;
    Configs::UpdateLevelChess = Configs::IsNextLevel;
    EXPECT_EQ(Configs::UpdateLevelChess.Key(), chestKey);
    EXPECT_EQ(store->GetInt(chestKey), 1);

    const std::string hapticKey = Configs::IsSupportHaptic.Key();
    Configs::IsSupportHaptic = true;
    // Its key is not in the store, so it reads false. Assigning it must delete the haptic key, not
    // make the property point at "NeverWritten".
    const PrefPresence absent{"NeverWritten"};
    Configs::IsSupportHaptic = absent;
    EXPECT_EQ(Configs::IsSupportHaptic.Key(), hapticKey);
    EXPECT_FALSE(store->HasKey(hapticKey));
}

// Reads the live globals, so a test that changes one and doesn't put it back makes this one fail.
// A deliberate change of a built-in value must be made here too.
TEST(Configs, TuningDefaults) {
    EXPECT_EQ(Configs::time_between_ad, 60);
    EXPECT_EQ(Configs::time_between_reward_inter, 15);
    EXPECT_EQ(Configs::lv_show_inter, 4);
    EXPECT_EQ(Configs::LEVEL_UNLOCK_ROAD_MAP, 11);
    EXPECT_EQ(Configs::SecondsPerNextSeason, 180);
    EXPECT_FLOAT_EQ(Configs::crownSessionDuration, 21600);
    EXPECT_EQ(Configs::maxLife, 5);
    EXPECT_EQ(Configs::DEFAULT_FREE_LIVES, 3);
    EXPECT_EQ(Configs::lifeRegenInterval, 900);
    EXPECT_TRUE(Configs::item_match_broken_2);
    EXPECT_EQ(Configs::time_checker_threshold, 7200);
    EXPECT_EQ(Configs::time_between_shop_free_gold, 1200);
    EXPECT_EQ(Configs::TimeSeasonLevelRace, 30);
    EXPECT_EQ(Configs::LevelRaceMaxProgress, 10);
    EXPECT_EQ(Configs::TotalLevel, 201);
    EXPECT_EQ(Configs::LevelUnlockLevelChest, 0);
    EXPECT_EQ(Configs::LEVEL_SHOW_RATE, 14);
    EXPECT_EQ(Configs::LevelsUnlockAvatars.front(), 1);
    EXPECT_EQ(Configs::LevelsUnlockAvatars[2], 3);
    EXPECT_EQ(Configs::LevelsUnlockAvatars.back(), 17);
    EXPECT_FLOAT_EQ(Configs::adaptiveBannerHeight, 50);
    EXPECT_EQ(Configs::currentBG, BGType::Grass);
    EXPECT_EQ(Configs::actionOpenShop, EventShopAction::click_home);
    EXPECT_FALSE(Configs::isCMPDone);
}

TEST(Configs, BannerHeightUsesAtLeastFiftyAndTheScreen) {
    Configs::screenMetrics = [] { return Configs::ScreenMetrics{320, 2668, 24}; };
    // Below the minimum, so 50 is used: 50 * 2 * 0.5 = 50, plus 10 and 24 gives 84. With 90 below,
    // the same steps give 90 + 34 = 124.
    Configs::adaptiveBannerHeight = 0;
    // 50 * (320/160) * 1334/2668 + 10 + 24
    EXPECT_FLOAT_EQ(Configs::bannerHeight(), 84.0f);
    Configs::adaptiveBannerHeight = 90;
    EXPECT_FLOAT_EQ(Configs::bannerHeight(), 124.0f);
    // Back to the built-in height and no metrics function, since both are static and would reach
    // later tests.
    Configs::adaptiveBannerHeight = 50;
    Configs::screenMetrics = nullptr;
}

}  // namespace
