#pragma once
// Claims a data folder for this copy of the game, so a second copy on the same folder is refused before
// it opens a window instead of losing writes to the first. Held by main for the process's life; the
// kernel drops the lock when the process ends, however it ends, so a crash leaves nothing to clean up.
#include <filesystem>

namespace app {

class DataFolderLock {
  public:
    // "zorv.lock" in the folder; made (with the folder) when missing.
    static constexpr const char* kFileName = "zorv.lock";

    // Never waits. A folder where the lock file can be neither made nor opened (read-only) is not
    // refused: nothing can be saved there anyway, so two copies cannot lose each other's writes.
    explicit DataFolderLock(const std::filesystem::path& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // True when another process (or another lock in this one) holds the folder.
    bool IsHeldElsewhere() const { return heldElsewhere; }

  private:
    int fd = -1;
    bool heldElsewhere = false;
};

}  // namespace app
