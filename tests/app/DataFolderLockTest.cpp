#include "app/DataFolderLock.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/TempDir.h"

namespace app {
namespace {

// Two copies on one folder once both ran and lost writes to each other.
TEST(DataFolderLock, SecondClaimOnAFolderIsRefusedUntilTheFirstEnds) {
    const engine::TempDir root;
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
