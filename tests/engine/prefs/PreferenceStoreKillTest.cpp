// A writer process is SIGKILLed at random moments, over and over on the same file: after each kill the
// store opens cleanly and holds every write the writer was told had succeeded.
#include "engine/prefs/PreferenceStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

// Must match writer/PrefsKillWriter.cpp.
constexpr std::int64_t kKeys = 24;
constexpr std::int64_t kRunLength = 100000;

std::string KeyName(std::int64_t j) {
    return "key'" + std::to_string(j) + "; --";
}

// The sequence number a key's value encodes, or -1 when the value is not one the writer writes.
std::int64_t Decode(const PreferenceStore& store, std::int64_t j) {
    const std::string key = KeyName(j);
    switch (j % 3) {
        case 0:
            return store.GetInt64(key, -1);
        case 1:
            return static_cast<std::int64_t>(store.GetFloat(key, -1.0f));
        default: {
            const std::string prefix = "it's; DROP TABLE prefs; -- ";
            const std::string text = store.GetString(key);
            if (text.rfind(prefix, 0) != 0) return -1;
            return std::stoll(text.substr(prefix.size()));
        }
    }
}

struct RunResult {
    std::vector<std::int64_t> acknowledged;
    bool killed = false;
};

// Starts the writer, kills it `delay` after the start (or after its first acknowledged write, so the kill
// lands mid-loop however slowly the program starts) and collects what it acknowledged before dying.
RunResult RunAndKill(const std::filesystem::path& file, std::int64_t first, std::chrono::microseconds delay,
                     bool afterFirstWrite) {
    const std::string program = PREFS_KILL_WRITER;
    const std::string filePath = file.string();
    const std::string firstText = std::to_string(first);
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        execl(program.c_str(), program.c_str(), filePath.c_str(), firstText.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeFds[1]);
    RunResult result;
    if (pid < 0) {
        close(pipeFds[0]);
        return result;
    }
    std::int64_t n = 0;
    if (afterFirstWrite && read(pipeFds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n))
        result.acknowledged.push_back(n);
    std::this_thread::sleep_for(delay);
    kill(pid, SIGKILL);
    // Reports already in the pipe outlive the writer; read until its end closes.
    while (read(pipeFds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n)) result.acknowledged.push_back(n);
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    result.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    return result;
}

TEST(PreferenceStoreKill, EveryAcknowledgedWriteSurvivesSigkill) {
    TempDir dir;
    const std::filesystem::path file = dir / "prefs.db";
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    // Odd runs: up to 40 ms from the start, which covers kills before the file exists and during its
    // creation. Even runs: up to 20 ms into the write loop.
    std::uniform_int_distribution<int> delayMicros(0, 40000);

    std::map<std::int64_t, std::int64_t> lastAcknowledged;  // key index -> sequence number
    int runsWithWrites = 0;
    constexpr int kRuns = 60;
    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE(testing::Message() << "run " << run);
        const std::int64_t first = run * kRunLength;
        const bool afterFirstWrite = run % 2 == 0;
        const auto delay = std::chrono::microseconds(delayMicros(random) / (afterFirstWrite ? 2 : 1));
        const RunResult result = RunAndKill(file, first, delay, afterFirstWrite);
        ASSERT_TRUE(result.killed) << "the writer ended on its own";
        for (std::int64_t n : result.acknowledged) lastAcknowledged[n % kKeys] = n;
        if (!result.acknowledged.empty()) ++runsWithWrites;
        // At most the one write after the last report was in flight when the kill came.
        const std::int64_t inFlight = result.acknowledged.empty() ? first : result.acknowledged.back() + 1;

        LogCapture log;
        PreferenceStore store(file);
        ASSERT_TRUE(store.IsPersistent());
        ASSERT_TRUE(log.Lines().empty()) << log.Lines().front();
        for (const auto& [j, n] : lastAcknowledged) {
            const std::int64_t found = Decode(store, j);
            EXPECT_GE(found, n) << KeyName(j) << " lost an acknowledged write";
            EXPECT_LE(found, inFlight) << KeyName(j);
            EXPECT_EQ(found % kKeys, j) << KeyName(j);
        }
        EXPECT_LE(store.KeyCount(), static_cast<size_t>(kKeys));
    }
    EXPECT_EQ(dir.CountFiles(".corrupt-"), 0);
    // Without writes to lose, a run proves only that killing an idle process is harmless.
    EXPECT_GE(runsWithWrites, kRuns / 2);
}

}  // namespace
}  // namespace engine
