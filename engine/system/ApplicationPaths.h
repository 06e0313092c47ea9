#pragma once
// Where the app's files are: the packed assets it ships with (read only) and the persistent data folder
// that survives updates, and the few file operations the story's videos need. Writes and folders are
// confined to the persistent data folder, so a name from data cannot reach elsewhere. The app sets both
// folders at start. Static; main thread only.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class ApplicationPaths {
  public:
    static void Set(std::filesystem::path packedAssets, std::filesystem::path persistentData);

    static const std::filesystem::path& PackedAssetsPath() { return packed; }
    static const std::filesystem::path& PersistentDataPath() { return persistent; }
    // The desktop build is never the phone build; code paths for the phone stay unreached here.
    static constexpr bool IsAndroid() { return false; }

    static bool FileExists(const std::filesystem::path& path);
    // relative: a path inside the persistent data folder ("Videos/x.mp4"). False with a log line when it
    // leaves the folder (absolute, "..") or cannot be written; the write goes to a temporary file first, so
    // a failure never leaves half a file under the name.
    static bool WriteAllBytes(const std::filesystem::path& relative, const std::vector<std::uint8_t>& bytes);
    static bool CreateFolder(const std::filesystem::path& relative);
    // The persistent path of relative, or empty (logged) when it would leave the folder.
    static std::filesystem::path InPersistentData(const std::filesystem::path& relative);

  private:
    static inline std::filesystem::path packed;
    static inline std::filesystem::path persistent;
};

}  // namespace engine
