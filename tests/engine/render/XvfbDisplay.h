#pragma once
// Starts a private Xvfb server for the tests of one binary and points DISPLAY at it; stops it when the owner
// goes. The server also gets SIGTERM when the test process dies any other way (a crash, a sanitizer abort,
// a timeout's kill), so no run leaves a server behind. The render tests skip themselves without Xvfb.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace engine::test {

class XvfbDisplay {
  public:
    XvfbDisplay() {
        if (!std::filesystem::exists("/usr/bin/Xvfb")) return;
        for (int n = 90 + getpid() % 100; n < 400; ++n) {
            if (std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock")) continue;
            const std::string display = ":" + std::to_string(n);
            pid = Spawn(display);
            if (pid <= 0) return;
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
            for (int i = 0; i < 100 && !std::filesystem::exists(socket); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) != 0) {  // exited: the number was taken after all
                pid = 0;
                continue;
            }
            if (!std::filesystem::exists(socket)) break;
            setenv("DISPLAY", display.c_str(), 1);
            setenv("SDL_VIDEODRIVER", "x11", 1);
            ready = true;
            return;
        }
    }
    ~XvfbDisplay() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    bool IsReady() const { return ready; }

  private:
    static pid_t Spawn(const std::string& display) {
        const pid_t parent = getpid();
        const pid_t child = fork();
        if (child != 0) return child;
        // Only async-signal-safe calls from here to exec: the test process may have threads.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) _exit(127);  // the test died before the line above took hold
        // Its output goes nowhere: a server holding the test's stdout open would stall whoever reads it.
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, 1);
            dup2(null, 2);
        }
        execl("/usr/bin/Xvfb", "/usr/bin/Xvfb", display.c_str(), "-screen", "0", "1024x1024x24", "-nolisten",
              "tcp", static_cast<char*>(nullptr));
        _exit(127);
    }

    pid_t pid = 0;
    bool ready = false;
};

}  // namespace engine::test
