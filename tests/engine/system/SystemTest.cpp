// Web addresses reach the system's opener only when they are plain http(s) addresses; file writes stay in
// the persistent data folder.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/system/ApplicationPaths.h"
#include "engine/system/UrlOpener.h"

namespace engine {
namespace {

// Puts a recorder in place of the system's opener, so no browser starts and a test can see exactly
// what would have been handed on. The recorder captures this fixture, so the destructor must
// replace it before the object goes.
class UrlOpenerTest : public ::testing::Test {
  protected:
    UrlOpenerTest() {
        UrlOpener::SetOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    ~UrlOpenerTest() override { UrlOpener::SetOpener({}); }
    std::vector<std::string> opened;
};

TEST_F(UrlOpenerTest, WebAddressIsLoggedAndHandedOnAsItStands) {
    LogCapture log;
    // The query's ?, = and & must come through unchanged.
    const std::string store = "https://play.example.com/store/apps/details?id=com.studio.zorv&hl=en";
    EXPECT_TRUE(UrlOpener::Open(store));
    EXPECT_EQ(opened, std::vector<std::string>{store});
    EXPECT_TRUE(log.Contains("Open URL: " + store));
}

TEST_F(UrlOpenerTest, AnythingButAPlainWebAddressIsRefused) {
    LogCapture log;
    // Covers other schemes, a missing host, a space, shell characters with a line break, an
    // option-like word and bytes outside ASCII. Each must be refused before the opener is called
    // and logged once, so the count of 9 below goes up with every case added.
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "https://", "https:///path",
                            "http://a.example.com/x y", "https://a.example.com/$(reboot)\n", "--help",
                            "ftp://a.example.com", "https://a.example.com/caf\xc3\xa9"})
        EXPECT_FALSE(UrlOpener::Open(bad)) << bad;
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(log.Count("Open URL refused"), 9u);
}

// Points the process-wide paths at a temporary tree and clears them afterwards. Only data is
// created; it lies one level below root so that a write escaping it would land where the tests can
// look and be cleaned up.
class ApplicationPathsTest : public ::testing::Test {
  protected:
    ApplicationPathsTest() {
        std::filesystem::create_directories(root / "data");
        ApplicationPaths::Set(root / "assets", root / "data");
    }
    ~ApplicationPathsTest() override {
        ApplicationPaths::Set({}, {});
        std::filesystem::remove_all(root);
    }
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("paths-" + std::to_string(::getpid()));
};

TEST_F(ApplicationPathsTest, CopiesLandInsideThePersistentDataFolder) {
    // The folder has to exist first, as WriteAllBytes does not create it.
    ASSERT_TRUE(ApplicationPaths::CreateFolder("Videos"));
    ASSERT_TRUE(ApplicationPaths::WriteAllBytes("Videos/Chapter1.mp4", {1, 2, 3}));
    EXPECT_TRUE(ApplicationPaths::FileExists(root / "data/Videos/Chapter1.mp4"));
    EXPECT_EQ(std::filesystem::file_size(root / "data/Videos/Chapter1.mp4"), 3u);
    // No partial file may remain beside the finished one.
    EXPECT_FALSE(std::filesystem::exists(root / "data/Videos/Chapter1.mp4.part"));
    // One byte over three must leave a size of 1; writing over the start would leave 3 and
    // appending would give 4.
    ASSERT_TRUE(ApplicationPaths::WriteAllBytes("Videos/Chapter1.mp4", {9}));  // replaces the earlier copy
    EXPECT_EQ(std::filesystem::file_size(root / "data/Videos/Chapter1.mp4"), 1u);
    EXPECT_FALSE(ApplicationPaths::IsAndroid());
}

TEST_F(ApplicationPathsTest, PathsLeavingTheFolderAreRefused) {
    LogCapture log;
    // The second path enters Videos and climbs two levels, ending at root/escape.bin, just as the
    // first does. These four writes and the folder below make the five log entries counted at the
    // end.
    for (const char* bad : {"../escape.bin", "Videos/../../escape.bin", "/tmp/escape.bin", ""})
        EXPECT_FALSE(ApplicationPaths::WriteAllBytes(bad, {1})) << bad;
    EXPECT_FALSE(ApplicationPaths::CreateFolder("../outside"));
    EXPECT_FALSE(std::filesystem::exists(root / "escape.bin"));
    EXPECT_FALSE(std::filesystem::exists(root / "outside"));
    EXPECT_EQ(log.Count("is not a path inside the persistent data folder"), 5u);
}

TEST_F(ApplicationPathsTest, WriteIntoAMissingFolderFailsAndLeavesNothing) {
    EXPECT_FALSE(ApplicationPaths::WriteAllBytes("Missing/x.bin", {1}));
    // The failed write must not have created the parent folder either.
    EXPECT_FALSE(std::filesystem::exists(root / "data/Missing"));
}

}  // namespace
}  // namespace engine
