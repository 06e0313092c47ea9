#pragma once
// Runs a check in a child process that cannot override file permissions, so read-only files and folders
// behave as they do for a player even when the tests run as root. The child reports through its exit code.
#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

namespace engine {

constexpr uid_t kUnprivilegedId = 65534;  // "nobody"

// Lets the unprivileged child create files in `folder` (a no-op unless running as root).
inline void HandToUnprivileged(const std::filesystem::path& folder) {
    if (::geteuid() == 0 && ::chown(folder.c_str(), kUnprivilegedId, kUnprivilegedId) != 0)
        std::perror("chown");
}

// The body returns an empty text on success, else what went wrong (printed by the child). Returns that
// text, or a description of how the child ended otherwise.
inline std::string RunUnprivileged(const std::function<std::string()>& body) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(kUnprivilegedId) != 0 ||
                                 ::setuid(kUnprivilegedId) != 0)) {
            std::fputs("cannot drop privileges\n", stderr);
            ::_exit(3);
        }
        const std::string failure = body();
        if (!failure.empty()) std::fprintf(stderr, "%s\n", failure.c_str());
        std::fflush(nullptr);
        ::_exit(failure.empty() ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return "fork or wait failed";
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return "";
    return "the child failed (see its output above), status " + std::to_string(status);
}

}  // namespace engine
