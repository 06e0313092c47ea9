#pragma once
// A fresh directory under the system's temporary folder for one test's files, removed with everything in it
// when the owner goes.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace engine {

class TempDir {
  public:
    explicit TempDir(const std::string& prefix = "zorv-test") {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) std::abort();
        path = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path; }
    std::filesystem::path operator/(const std::string& name) const { return path / name; }
    // Files whose name contains `fragment`.
    int CountFiles(const std::string& fragment) const {
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(path))
            if (entry.path().filename().string().find(fragment) != std::string::npos) ++count;
        return count;
    }

    // Where a test's picture goes: $ZORV_SCREENSHOT_DIR when set (to keep it), else this folder.
    std::string ScreenshotPath(const std::string& file) const {
        const char* keep = std::getenv("ZORV_SCREENSHOT_DIR");
        return ((keep && *keep) ? std::filesystem::path(keep) / file : path / file).string();
    }

  private:
    std::filesystem::path path;
};

}  // namespace engine
