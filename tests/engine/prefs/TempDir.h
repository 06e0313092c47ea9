#pragma once
// A fresh directory under /tmp for one test's store files, removed with everything in it at the end.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace engine {

class TempDir {
  public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "prefs-test-XXXXXX").string();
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

  private:
    std::filesystem::path path;
};

}  // namespace engine
