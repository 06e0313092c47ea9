#pragma once
// Starts a private Xvfb server for the tests of one binary and points DISPLAY at it; stops it when the owner
// goes. The server also gets SIGTERM when the test process dies any other way (a crash, a sanitizer abort,
// a timeout's kill), so no run leaves a server behind. The render tests skip themselves without Xvfb.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace engine::test {

class XvfbDisplay {
  public:
    // Xvfb picks a free display number itself and writes it to a pipe (-displayfd): choosing one here by
    // looking for lock files raced with test processes starting side by side, two of them sharing a server
    // that the first to finish then stopped under the other.
    XvfbDisplay() {
        if (!std::filesystem::exists("/usr/bin/Xvfb")) return;
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return;
        pid = Spawn(fds[1]);
        close(fds[1]);
        std::string number;
        char c = 0;
        // The server writes the number and a newline once it accepts clients; EOF means it died.
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (pid <= 0 || number.empty()) return;
        const std::string display = ":" + number;
        setenv("DISPLAY", display.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        ready = true;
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
    static pid_t Spawn(int displayFd) {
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
        // The pipe's write end must survive exec, and under a small number so that the text is short.
        if (displayFd == 3 ? fcntl(3, F_SETFD, 0) != 0 : dup2(displayFd, 3) != 3) _exit(127);
        execl("/usr/bin/Xvfb", "/usr/bin/Xvfb", "-displayfd", "3", "-screen", "0", "1024x1024x24",
              "-nolisten", "tcp", static_cast<char*>(nullptr));
        _exit(127);
    }

    pid_t pid = 0;
    bool ready = false;
};

}  // namespace engine::test
