// Cost of one acknowledged preference write, for both durability levels: 10,000 writes per run cycling
// over 200 keys of mixed types (the game rewrites a few hundred keys, never thousands), each timed alone
// so the WAL checkpoints that land inside some writes show in the tail figures.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/prefs/PreferenceStore.h"

namespace {

// Times single writes to a store that starts empty in a fresh folder. The loop sends each write
// through one of three setters and keeps its time in micros by write index. After the loop the
// folder is removed and the times are sorted, and the counters are then read by position, so the
// sort has to come first.
constexpr int kWrites = 10000;
constexpr int kKeys = 200;

void BM_PreferenceWrite(benchmark::State& state) {
    const auto durability = static_cast<engine::PrefsDurability>(state.range(0));
    std::string pattern = (std::filesystem::temp_directory_path() / "prefs-bench-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so pattern holds the real path only after this
    // call.
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::filesystem::path dir = pattern;
    std::vector<std::string> keys;
    for (int k = 0; k < kKeys; ++k) keys.push_back("BOOST_COUNT_" + std::to_string(k));
    std::vector<double> micros(kWrites);
    int failed = 0;

    for (auto _ : state) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // The store lives for one iteration, so it is destroyed before the folder is removed
        // again.
        engine::PreferenceStore store(dir / "prefs.db", {.durability = durability});
        for (int i = 0; i < kWrites; ++i) {
            const std::string& key = keys[i % kKeys];
            const auto start = std::chrono::steady_clock::now();
            bool ok;
            // 200 is not a multiple of 3, so a key changes type on each pass: key 0 gets an int at
            // write 0, a string at 200 and a float at 400.
            switch (i % 3) {
                case 0:
                    ok = store.SetInt(key, i);
                    break;
                case 1:
                    ok = store.SetFloat(key, static_cast<float>(i) * 0.5f);
                    break;
                default:
                    ok = store.SetString(key, "level " + std::to_string(i));
                    break;
            }
            micros[i] =
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
            // A failed write does not stop the run; one is enough to report the whole run as an
            // error after the loop.
            failed += ok ? 0 : 1;
        }
    }
    std::filesystem::remove_all(dir);
    if (failed > 0) state.SkipWithError("a write failed");

    std::sort(micros.begin(), micros.end());
    double total = 0;
    for (double m : micros) total += m;
    state.counters["median_us"] = micros[kWrites / 2];
    // Index 9900 of the sorted 10,000, which leaves 99 writes above it.
    state.counters["p99_us"] = micros[kWrites * 99 / 100];
    state.counters["max_us"] = micros.back();
    state.counters["mean_us"] = total / kWrites;
    state.SetItemsProcessed(state.iterations() * kWrites);
}

BENCHMARK(BM_PreferenceWrite)
    ->ArgName("PowerLoss")
    ->Arg(static_cast<int>(engine::PrefsDurability::ProcessKill))
    ->Arg(static_cast<int>(engine::PrefsDurability::PowerLoss))
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
