#pragma once
// One service's event log: JSON lines appended to a file in the data folder, the latest few kept in memory
// for the debug panel. Owned by the backend that writes it; safe from any thread.
#include <cstddef>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

class ServiceLog {
  public:
    ServiceLog(std::filesystem::path file, std::size_t keptInMemory);

    // One JSON object, already serialised, without a line break. A failed file write logs once and the line
    // is still kept in memory.
    void Append(std::string jsonLine);
    // Oldest first; at most keptInMemory lines.
    std::vector<std::string> Recent() const;
    const std::filesystem::path& File() const { return file; }

  private:
    std::filesystem::path file;
    std::size_t kept;
    mutable std::mutex mutex;
    std::deque<std::string> recent;
    bool writeFailed = false;  // logged once
};

}  // namespace platform
