/*
 * Guards a data folder with an exclusive flock on a file inside it. Construction ends with the
 * lock held and fd open, with the folder held elsewhere, or with a logged failure and no guard;
 * only the second makes IsHeldElsewhere true.
 */
#include "app/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"

namespace app {

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const std::filesystem::path file = folder / kFileName;
    // The lock belongs to the open file, so O_CLOEXEC keeps a program started from this process
    // from inheriting it and holding it longer.
    fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // flock needs no write access, so an existing lock file in a read-only folder still guards it.
    if (fd < 0) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        engine::Log::Format("App: cannot open {}: {}; not guarding the data folder against a second copy",
                            file.string(), std::strerror(errno));
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return;
    // Only EWOULDBLOCK means another holder; any other error leaves the folder usable but
    // unguarded.
    heldElsewhere = errno == EWOULDBLOCK;
    if (!heldElsewhere)
        engine::Log::Format("App: cannot lock {}: {}; not guarding the data folder against a second copy",
                            file.string(), std::strerror(errno));
    ::close(fd);
    fd = -1;
}

DataFolderLock::~DataFolderLock() {
    // Closing the descriptor releases the lock.
    if (fd >= 0) ::close(fd);
}

}  // namespace app
