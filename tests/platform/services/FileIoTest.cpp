// The services' state files: a write that fails leaves the old file and no temporary beside it.
#include "platform/services/detail/FileIo.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include "TempFolder.h"
#include "engine/core/Log.h"

namespace platform {
namespace {

TEST(WriteTextAtomic, ReplacesTheFileWholeAndLeavesNoTemporary) {
    test::TempFolder data;
    data.Write("state.json", "old");
    ASSERT_TRUE(detail::WriteTextAtomic(data.path / "state.json", "new"));
    EXPECT_EQ(data.Read("state.json"), "new");
    EXPECT_FALSE(std::filesystem::exists(data.path / "state.json.tmp"));
}

// The rename cannot replace a folder that holds something.
TEST(WriteTextAtomic, FailedRenameReportsFailureAndRemovesTheTemporary) {
    test::TempFolder data;
    std::filesystem::create_directories(data.path / "state.json" / "inside");
    engine::LogCapture log;
    EXPECT_FALSE(detail::WriteTextAtomic(data.path / "state.json", "new"));
    EXPECT_TRUE(log.Contains("Cannot replace"));
    EXPECT_FALSE(std::filesystem::exists(data.path / "state.json.tmp"));
    EXPECT_TRUE(std::filesystem::is_directory(data.path / "state.json" / "inside"));
}

// A file-size limit stands in for a full disk: the write stops part way.
TEST(WriteTextAtomic, WriteCutShortReportsFailureKeepsTheOldFileAndRemovesTheTemporary) {
    test::TempFolder data;
    data.Write("state.json", "old");
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto* previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    limited.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool written = detail::WriteTextAtomic(data.path / "state.json", std::string(64 * 1024, 'x'));
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(written);
    EXPECT_EQ(data.Read("state.json"), "old");
    EXPECT_FALSE(std::filesystem::exists(data.path / "state.json.tmp"));
}

}  // namespace
}  // namespace platform
