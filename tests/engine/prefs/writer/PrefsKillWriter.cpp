// Writes preferences in a loop until killed, reporting each acknowledged write as an 8-byte sequence
// number on stdout (a pipe to the kill test). Usage: engine_prefs_kill_writer <store path> <first number>
//
// Key j = n % kKeys holds type j % 3; each value encodes n so the test can tell which write it sees.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"

namespace {

constexpr std::int64_t kKeys = 24;
constexpr std::int64_t kRunLength = 100000;  // the test gives each run its own block of numbers

bool WriteOne(engine::PreferenceStore& store, std::int64_t n) {
    const std::int64_t j = n % kKeys;
    const std::string key = "key'" + std::to_string(j) + "; --";
    switch (j % 3) {
        case 0:
            return store.SetInt64(key, n);
        case 1:
            return store.SetFloat(key, static_cast<float>(n));
        default:
            return store.SetString(key, "it's; DROP TABLE prefs; -- " + std::to_string(n));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return 64;
    engine::Log::SetQuiet(true);
    engine::PreferenceStore store(argv[1]);
    if (!store.IsPersistent()) return 65;
    const std::int64_t first = std::strtoll(argv[2], nullptr, 10);
    for (std::int64_t n = first; n < first + kRunLength; ++n) {
        if (!WriteOne(store, n)) return 66;
        // 8 bytes is below PIPE_BUF, so the report is written whole or not at all.
        if (write(STDOUT_FILENO, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) return 67;
    }
    return 0;
}
