/*
 * Keeps two static folder paths and puts folder creation and file writes through one gate,
 * InPersistentData, whose empty result makes the caller return false. Set has to run first, since
 * an empty persistent folder gets every relative path refused. FileExists takes its path as given
 * and skips that gate.
 */
#include "engine/system/ApplicationPaths.h"

#include <fstream>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

void ApplicationPaths::Set(std::filesystem::path packedAssets, std::filesystem::path persistentData) {
    packed = std::move(packedAssets);
    persistent = std::move(persistentData);
}

bool ApplicationPaths::FileExists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

std::filesystem::path ApplicationPaths::InPersistentData(const std::filesystem::path& relative) {
    // On Windows "C:x" is not absolute, yet its root name could replace the base folder in the
    // join.
    bool leaves =
        persistent.empty() || relative.empty() || relative.is_absolute() || relative.has_root_name();
    // Whole parts are compared: "a..b" passes, while "a/../b" is refused even though it would stay
    // inside.
    for (const auto& part : relative)
        if (part == "..") leaves = true;
    if (leaves) {
        Log::Format("ApplicationPaths: '{}' is not a path inside the persistent data folder",
                    relative.string());
        return {};
    }
    return persistent / relative;
}

bool ApplicationPaths::CreateFolder(const std::filesystem::path& relative) {
    const std::filesystem::path path = InPersistentData(relative);
    if (path.empty()) return false;
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec) Log::Format("ApplicationPaths: cannot create '{}': {}", path.string(), ec.message());
    return !ec;
}

bool ApplicationPaths::WriteAllBytes(const std::filesystem::path& relative,
                                     const std::vector<std::uint8_t>& bytes) {
    const std::filesystem::path path = InPersistentData(relative);
    if (path.empty()) return false;
    std::filesystem::path temp = path;
    temp += ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // A failed open or write leaves the stream in a failed state, so this one test covers them
        // too.
        if (!out.flush()) {
            Log::Format("ApplicationPaths: cannot write '{}'", path.string());
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            return false;
        }
    }
    std::error_code ec;
    // The block above has closed the stream by now; Windows can refuse to rename an open file.
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        Log::Format("ApplicationPaths: cannot write '{}': {}", path.string(), ec.message());
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace engine
