#include "app/DataFolderLock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace app {
namespace {

class DataFolderLockTest : public ::testing::Test {
  protected:
    DataFolderLockTest() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zorv-lock-XXXXXX").string();
        if (::mkdtemp(pattern.data())) root = pattern;
    }
    ~DataFolderLockTest() override { std::filesystem::remove_all(root); }
    std::filesystem::path root;
};

// Two copies on one folder once both ran and lost writes to each other.
TEST_F(DataFolderLockTest, SecondClaimOnAFolderIsRefusedUntilTheFirstEnds) {
    ASSERT_FALSE(root.empty());
    const std::filesystem::path data = root / "data";
    {
        const DataFolderLock first(data);
        EXPECT_FALSE(first.IsHeldElsewhere());
        EXPECT_TRUE(std::filesystem::exists(data / DataFolderLock::kFileName));
        const DataFolderLock second(data);
        EXPECT_TRUE(second.IsHeldElsewhere());
        const DataFolderLock elsewhere(root / "other");
        EXPECT_FALSE(elsewhere.IsHeldElsewhere());
    }
    const DataFolderLock afterwards(data);
    EXPECT_FALSE(afterwards.IsHeldElsewhere());
}

}  // namespace
}  // namespace app
