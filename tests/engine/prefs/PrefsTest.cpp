// The static facade: forwarding to the installed store and the memory fallback when none is installed.
#include "engine/prefs/Prefs.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"

namespace engine {
namespace {

// Checks a process-wide facade from both sides: values set through it are read from the store, and
// a value set in the store is read through it. The installed pointer is shared by the tests, so
// each one begins by installing what it needs, a store or null.
TEST(Prefs, ForwardsEveryCallToTheInstalledStore) {
    PreferenceStore store;
    Prefs::Install(&store);
    EXPECT_TRUE(Prefs::SetInt("coins", 12));
    // 2^33 does not fit in 32 bits, so narrowing anywhere on the way would fail the read below.
    EXPECT_TRUE(Prefs::SetInt64("epoch", std::int64_t{1} << 33));
    EXPECT_TRUE(Prefs::SetFloat("volume", 0.25f));
    EXPECT_TRUE(Prefs::SetString("name", "Player 7"));
    EXPECT_EQ(store.GetInt("coins"), 12);
    EXPECT_EQ(store.GetInt64("epoch"), std::int64_t{1} << 33);
    EXPECT_EQ(store.GetFloat("volume"), 0.25f);
    EXPECT_EQ(store.GetString("name"), "Player 7");

    ASSERT_TRUE(store.SetInt("lives", 4));
    EXPECT_EQ(Prefs::GetInt("lives", -1), 4);
    EXPECT_TRUE(Prefs::HasKey("lives"));
    EXPECT_TRUE(Prefs::DeleteKey("lives"));
    EXPECT_FALSE(store.HasKey("lives"));
    Prefs::Save();
    EXPECT_TRUE(Prefs::DeleteAll());
    EXPECT_EQ(store.KeyCount(), 0u);
    Prefs::Install(nullptr);
}

TEST(Prefs, WithoutAStoreLogsOnceAndKeepsValuesInMemory) {
    Prefs::Install(nullptr);
    LogCapture log;
    Log::SetQuiet(true);
    ASSERT_TRUE(Prefs::SetString("fallback", "kept"));
    EXPECT_EQ(Prefs::GetString("fallback", "lost"), "kept");
    EXPECT_EQ(Prefs::GetInt("missing", 9), 9);
    Log::SetQuiet(false);
    // Three calls above ran without a store, yet only one message is expected.
    EXPECT_EQ(log.Count("no preference store installed"), 1u);
    Prefs::DeleteAll();
}

TEST(Prefs, DestroyedStoreIsUninstalled) {
    {
        // The inner scope destroys the store while it is still installed; nothing calls
        // Install(nullptr) here.
        PreferenceStore store;
        Prefs::Install(&store);
        ASSERT_TRUE(Prefs::IsInstalled());
    }
    EXPECT_FALSE(Prefs::IsInstalled());
    Log::SetQuiet(true);
    EXPECT_EQ(Prefs::GetInt("anything", 3), 3);
    Log::SetQuiet(false);
}

}  // namespace
}  // namespace engine
