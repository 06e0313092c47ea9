#pragma once
// Starts a private Xvfb server for the tests of one binary and points DISPLAY at it; stops it when the owner
// goes. The server also gets SIGTERM when the test process dies any other way (a crash, a sanitizer abort,
// a timeout's kill), so no run leaves a server behind. The render tests skip themselves without Xvfb.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace engine::test {

class XvfbDisplay {
  public:
    XvfbDisplay() {
        if (!std::filesystem::exists("/usr/bin/Xvfb")) return;
        // The server picks a free display itself and writes its number down the pipe once it listens, so two
        // test binaries started together never share (or kill) one server.
        int numberPipe[2];
        if (pipe(numberPipe) != 0) return;
        pid = Spawn(numberPipe[0], numberPipe[1]);
        close(numberPipe[1]);
        const std::string number = ReadLine(numberPipe[0], 10000);
        close(numberPipe[0]);
        if (pid <= 0 || number.empty()) {
            Stop();
            return;
        }
        const std::string display = ":" + number;
        setenv("DISPLAY", display.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        ready = true;
    }
    ~XvfbDisplay() { Stop(); }
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    bool IsReady() const { return ready; }

  private:
    static pid_t Spawn(int readEnd, int writeEnd) {
        const std::string fd = std::to_string(writeEnd);
        const pid_t parent = getpid();
        const pid_t child = fork();
        if (child != 0) return child;
        // Only async-signal-safe calls from here to exec: the test process may have threads.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) _exit(127);  // the test died before the line above took hold
        close(readEnd);
        // Its output goes nowhere: a server holding the test's stdout open would stall whoever reads it.
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, 1);
            dup2(null, 2);
        }
        execl("/usr/bin/Xvfb", "/usr/bin/Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x1024x24",
              "-nolisten", "tcp", static_cast<char*>(nullptr));
        _exit(127);
    }

    // The digits before the first newline, or empty when none come within the time.
    static std::string ReadLine(int fd, int milliseconds) {
        std::string line;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd p{fd, POLLIN, 0};
            if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) return {};
            char c = 0;
            if (read(fd, &c, 1) != 1) return {};
            if (c == '\n') return line;
            if (c < '0' || c > '9') return {};
            line += c;
        }
    }

    void Stop() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        pid = 0;
    }

    pid_t pid = 0;
    bool ready = false;
};

}  // namespace engine::test
