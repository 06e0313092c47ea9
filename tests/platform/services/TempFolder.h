/*
 * Gives the running test an empty folder under the system's temporary directory, named after the
 * process and the test so that parallel runs stay apart, and deletes it on destruction.
 */
#pragma once
// A fresh data folder per test, removed afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace platform::test {

class TempFolder {
  public:
    TempFolder() {
        // Only set while a test runs, so a TempFolder cannot be a global. Parameterised names
        // contain slashes, which would otherwise create nested folders.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        path =
            std::filesystem::temp_directory_path() / ("zorv_platform_" + std::to_string(::getpid())) / name;
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempFolder() { std::filesystem::remove_all(path); }

    void Write(const std::string& file, const std::string& text) const { std::ofstream(path / file) << text; }
    std::string Read(const std::string& file) const {
        std::ifstream in(path / file);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    std::filesystem::path path;
};

}  // namespace platform::test
