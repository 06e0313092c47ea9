#pragma once
// The real executable as a child process for the kill tests: headless, its output dropped, on a data folder
// whose services answer at once.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace zorv_child {

// fixedStep: frames of 1/60 s as fast as the machine runs them, instead of in real time.
inline pid_t StartZorv(const std::filesystem::path& dir, int frames, bool fixedStep = false) {
    const pid_t pid = fork();
    if (pid == 0) {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        const std::string f = std::to_string(frames);
        if (fixedStep)
            execl(ZORV_BINARY, ZORV_BINARY, "--headless", "--fixed-dt", "0.0166667", "--quit-after-frames",
                  f.c_str(), "--data-dir", dir.c_str(), static_cast<char*>(nullptr));
        else
            execl(ZORV_BINARY, ZORV_BINARY, "--headless", "--quit-after-frames", f.c_str(), "--data-dir",
                  dir.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// Kills the children in turn, each no sooner than its own delay (ms) after the call, and reaps each.
inline void KillEachAfter(const std::vector<pid_t>& children, const std::vector<int>& delaysMs) {
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < children.size(); ++i) {
        std::this_thread::sleep_until(start + std::chrono::milliseconds(delaysMs[i]));
        kill(children[i], SIGKILL);
        int status = 0;
        waitpid(children[i], &status, 0);
    }
}

// The shipped services, answering without delay, in a new data folder.
inline void WriteQuickServices(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    std::ifstream shipped(std::filesystem::path(ZORV_SOURCE_DIR) / "assets/platform/services.json");
    nlohmann::json services = nlohmann::json::parse(shipped);
    services["consent"]["answerDelaySeconds"] = 0.0;
    services["remoteConfig"]["latencySeconds"] = 0.0;
    std::ofstream(dir / "services.json") << services.dump(2);
}

}  // namespace zorv_child
