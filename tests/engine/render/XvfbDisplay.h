#pragma once
// Starts a private Xvfb server for the tests of one binary and points DISPLAY at it; stops it at the end.
// The render tests skip themselves when Xvfb is not installed.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

extern char** environ;

namespace engine::test {

class XvfbDisplay {
  public:
    XvfbDisplay() {
        if (!std::filesystem::exists("/usr/bin/Xvfb")) return;
        for (int n = 90 + getpid() % 100; n < 400; ++n) {
            if (std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock")) continue;
            std::string display = ":" + std::to_string(n);
            const char* argv[] = {"/usr/bin/Xvfb", display.c_str(), "-screen", "0",
                                  "1024x1024x24",  "-nolisten",     "tcp",     nullptr};
            // Its output goes nowhere: a server holding the test's stdout open would stall whoever reads it.
            posix_spawn_file_actions_t io;
            posix_spawn_file_actions_init(&io);
            posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0);
            posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0);
            int rc = posix_spawn(&pid, argv[0], &io, nullptr, const_cast<char**>(argv), environ);
            posix_spawn_file_actions_destroy(&io);
            if (rc != 0) return;
            std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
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
    pid_t pid = 0;
    bool ready = false;
};

}  // namespace engine::test
