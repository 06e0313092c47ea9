// Quit signals: the first asks for a quit, a second ends even a process stuck inside a frame.
#include "app/QuitSignals.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "tests/support/TempDir.h"

namespace app {
namespace {

// A child process that is killed and reaped when the test ends, whatever happened.
class Child {
  public:
    explicit Child(pid_t pid) : pid(pid) {}
    ~Child() {
        if (pid <= 0) return;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t Pid() const { return pid; }
    // The wait status once it ends within the time, else none.
    std::optional<int> WaitFor(std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = 0;
                return status;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return std::nullopt;
    }

  private:
    pid_t pid;
};

// The process has its own handler for the signal (the SigCgt mask of /proc/<pid>/status).
bool Catches(pid_t pid, int signal) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("SigCgt:", 0) == 0)
            return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1;
    return false;
}

bool ReadByte(int fd, char expected, int timeoutMs = 2000) {
    pollfd p{fd, POLLIN, 0};
    char c = 0;
    return poll(&p, 1, timeoutMs) == 1 && read(fd, &c, 1) == 1 && c == expected;
}

// Issue 24 (14): a frame spawning without end ignored SIGTERM; the process could only be killed.
TEST(QuitSignals, FirstAsksToQuitAndASecondEndsAStuckFrame) {
    for (auto [first, second] :
         {std::pair{SIGTERM, SIGTERM}, std::pair{SIGINT, SIGINT}, std::pair{SIGINT, SIGTERM}}) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The frame that never ends: it sees the quit request and goes on regardless.
            close(fds[0]);
            InstallQuitSignals();
            if (write(fds[1], "r", 1) != 1) _exit(90);
            bool told = false;
            for (;;) {
                if (IsQuitSignalled() && !told) told = write(fds[1], "q", 1) == 1;
                usleep(1000);
            }
        }
        close(fds[1]);
        Child child(pid);
        ASSERT_TRUE(ReadByte(fds[0], 'r'));
        kill(pid, first);
        EXPECT_TRUE(ReadByte(fds[0], 'q')) << "the first signal did not ask for a quit";
        EXPECT_FALSE(child.WaitFor(std::chrono::milliseconds(100))) << "the first signal ended the process";
        kill(pid, second);
        std::optional<int> status = child.WaitFor(std::chrono::seconds(5));
        ASSERT_TRUE(status) << "a second signal did not end the process";
        EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == second);
        close(fds[0]);
    }
}

TEST(QuitSignals, TheGameQuitsCleanlyOnTheFirst) {
    engine::TempDir dir;
    const std::string data = (dir / "data").string();
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        execl(ZORV_BINARY, ZORV_BINARY, "--headless", "--data-dir", data.c_str(),
              static_cast<char*>(nullptr));
        _exit(91);
    }
    Child child(pid);
    // Until the game installs its handler a SIGTERM would end it by the default action.
    for (int i = 0; i < 1000 && !Catches(pid, SIGTERM); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(Catches(pid, SIGTERM));
    kill(pid, SIGTERM);
    std::optional<int> status = child.WaitFor(std::chrono::seconds(10));
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "status " << *status;
}

}  // namespace
}  // namespace app
