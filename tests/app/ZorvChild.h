#pragma once
// The real executable as a child process for the kill tests: headless, its output dropped.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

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

// A batch of kills: folders root/first .. root/first+count-1, each prepared, run without end and killed
// after its own random delay (ms).
struct KilledBatch {
    std::vector<std::filesystem::path> dirs;
    std::vector<int> delaysMs;
};
template <typename Prepare>
KilledBatch StartAndKill(const std::filesystem::path& root, int first, int count, Prepare prepare,
                         std::uniform_int_distribution<int>& delayMs, std::mt19937& random) {
    KilledBatch batch;
    std::vector<pid_t> children;
    for (int i = first; i < first + count; ++i) {
        batch.dirs.push_back(root / std::to_string(i));
        prepare(batch.dirs.back());
        batch.delaysMs.push_back(delayMs(random));
        children.push_back(StartZorv(batch.dirs.back(), 100000));
    }
    KillEachAfter(children, batch.delaysMs);
    return batch;
}

// Starts one child per folder through start(dir, tapFd) (a fork that writes a byte to tapFd at its first
// claim tap), and kills each its own delay (ms) after that byte, at once when it never came. Per child:
// whether the tap came.
template <typename Start>
std::vector<char> KillEachAfterItsTap(const std::vector<std::filesystem::path>& dirs, Start start,
                                      const std::vector<int>& delaysMs) {
    std::vector<pid_t> pids;
    std::vector<int> reads;
    for (const auto& dir : dirs) {
        int fds[2] = {-1, -1};
        if (pipe(fds) != 0) return std::vector<char>(dirs.size(), 0);
        pids.push_back(start(dir, fds[1]));
        close(fds[1]);
        reads.push_back(fds[0]);
    }
    std::vector<char> tapped(dirs.size(), 0);
    std::vector<std::thread> killers;
    for (std::size_t i = 0; i < dirs.size(); ++i)
        killers.emplace_back([fd = reads[i], pid = pids[i], delay = delaysMs[i], &tap = tapped[i]] {
            char byte = 0;
            tap = read(fd, &byte, 1) == 1 ? 1 : 0;
            close(fd);
            if (tap) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
            kill(pid, SIGKILL);
            int status = 0;
            waitpid(pid, &status, 0);
        });
    for (std::thread& killer : killers) killer.join();
    return tapped;
}

}  // namespace zorv_child
