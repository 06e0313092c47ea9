// Failed writes: a file double fails the Nth write-side call (once, or from then on like a full disk),
// N = 1, 2, ... until the whole script runs without reaching it. Each run checks that a refused write is
// reported and leaves memory as the file has it, and that the file, reopened normally, opens cleanly and
// holds every acknowledged write and exactly what the store showed.
#include "engine/prefs/PreferenceStore.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <variant>
#include <vector>

#include "FaultyVfs.h"
#include "engine/core/Log.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

using Value = std::variant<std::int64_t, float, std::string>;
using Model = std::map<std::string, Value>;

struct Op {
    std::function<bool(PreferenceStore&)> run;
    std::function<void(Model&)> apply;
};

Op SetInt(std::string key, std::int64_t v) {
    return {[=](PreferenceStore& s) { return s.SetInt64(key, v); }, [=](Model& m) { m[key] = v; }};
}
Op SetFloat(std::string key, float v) {
    return {[=](PreferenceStore& s) { return s.SetFloat(key, v); }, [=](Model& m) { m[key] = v; }};
}
Op SetString(std::string key, std::string v) {
    return {[=](PreferenceStore& s) { return s.SetString(key, v); }, [=](Model& m) { m[key] = v; }};
}
Op Delete(std::string key) {
    return {[=](PreferenceStore& s) { return s.DeleteKey(key); }, [=](Model& m) { m.erase(key); }};
}
Op DeleteAll() {
    return {[](PreferenceStore& s) { return s.DeleteAll(); }, [](Model& m) { m.clear(); }};
}

const std::vector<std::string> kKeys = {"coins", "volume", "name", "epoch", "old", "after"};

// What the store holds for the keys the script uses, read through the public API only.
Model Snapshot(const PreferenceStore& store) {
    Model model;
    const std::string none = "\x01none";
    for (const std::string& key : kKeys) {
        if (!store.HasKey(key)) continue;
        if (std::string s = store.GetString(key, none); s != none)
            model[key] = s;
        else if (std::int64_t i = store.GetInt64(key, -999); i != -999)
            model[key] = i;
        else
            model[key] = store.GetFloat(key);
    }
    return model;
}

struct FaultCase {
    PrefsDurability durability;
    bool persistent;
    const char* name;
};

class PreferenceStoreFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(PreferenceStoreFault, RefusedWritesAreReportedAndAcknowledgedOnesSurvive) {
    FaultyVfs::Register();
    const PreferenceStoreOptions faulty{.durability = GetParam().durability, .vfsName = FaultyVfs::kName};
    const std::vector<Op> preload = {SetInt("coins", 1), SetString("old", "keep")};
    const std::vector<Op> script = {
        SetInt("coins", 100),
        SetFloat("volume", 0.5f),
        SetString("name", "it's; --"),
        SetInt("epoch", 4102444800),
        SetInt("coins", 250),
        Delete("volume"),
        SetString("coins", "now text"),
        DeleteAll(),
        SetInt("after", 7),
        SetFloat("volume", 1.25f),
        Delete("after"),
        SetInt("epoch", -1),
    };
    int refusedRuns = 0;
    bool reachedTheEnd = false;
    for (int nth = 1; nth < 400 && !reachedTheEnd; ++nth) {
        SCOPED_TRACE(testing::Message() << "failing write-side call " << nth);
        TempDir dir;
        const std::filesystem::path file = dir / "prefs.db";
        Model acknowledged;
        {
            PreferenceStore store(file, faulty);
            ASSERT_TRUE(store.IsPersistent());
            for (const Op& op : preload) {
                ASSERT_TRUE(op.run(store));
                op.apply(acknowledged);
            }
            LogCapture log;
            Log::SetQuiet(true);
            FaultyVfs::Arm(nth, GetParam().persistent);
            int refused = 0;
            for (const Op& op : script) {
                if (op.run(store)) {
                    op.apply(acknowledged);
                    ASSERT_EQ(Snapshot(store), acknowledged);
                    continue;
                }
                ++refused;
                // Refused: the old state, or the new one if the commit reached the file before the
                // flush failed. Either way the store says which, and the file must agree at the end.
                Model taken = acknowledged;
                op.apply(taken);
                const Model now = Snapshot(store);
                ASSERT_TRUE(now == acknowledged || now == taken) << testing::PrintToString(now);
                acknowledged = now;
            }
            Log::SetQuiet(false);
            EXPECT_EQ(log.Count("Prefs: could not"), static_cast<size_t>(refused));
            if (refused > 0) ++refusedRuns;
            Log::SetQuiet(true);
        }  // closing checkpoints the WAL: a fault may land there too
        Log::SetQuiet(false);
        reachedTheEnd = !FaultyVfs::HasFired();
        FaultyVfs::Disarm();

        LogCapture log;
        PreferenceStore reopened(file);
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
        ASSERT_TRUE(reopened.IsPersistent());
        EXPECT_EQ(Snapshot(reopened), acknowledged);
    }
    EXPECT_TRUE(reachedTheEnd) << "the script never ran clean";
    EXPECT_GT(refusedRuns, 3) << "the double never made a write fail";
}

INSTANTIATE_TEST_SUITE_P(Faults, PreferenceStoreFault,
                         ::testing::Values(FaultCase{PrefsDurability::ProcessKill, false, "ProcessKillOnce"},
                                           FaultCase{PrefsDurability::ProcessKill, true,
                                                     "ProcessKillDiskFull"},
                                           FaultCase{PrefsDurability::PowerLoss, false, "PowerLossOnce"},
                                           FaultCase{PrefsDurability::PowerLoss, true, "PowerLossDiskFull"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Whatever write of a batch the file refuses, the batch leaves the file and memory as they were before it.
TEST(PreferenceStoreBatch, ABatchIsKeptWholeOrNotAtAll) {
    FaultyVfs::Register();
    const PreferenceStoreOptions faulty{.vfsName = FaultyVfs::kName};
    bool committedOnce = false;
    for (int nth = 1; nth < 40 && !committedOnce; ++nth) {
        SCOPED_TRACE(testing::Message() << "failing write-side call " << nth);
        TempDir dir;
        const std::filesystem::path file = dir / "prefs.db";
        bool committed = false;
        {
            PreferenceStore store(file, faulty);
            ASSERT_TRUE(store.SetInt("coins", 100));
            LogCapture log;
            Log::SetQuiet(true);
            FaultyVfs::Arm(nth, false);
            store.BeginBatch();
            store.SetInt("coins", 350);
            store.SetInt("day1", 1);
            store.BeginBatch();  // a nested batch commits with the outer one
            store.SetString("date", "1767225600");
            EXPECT_TRUE(store.EndBatch() || !FaultyVfs::HasFired());
            committed = store.EndBatch();
            FaultyVfs::Disarm();
            EXPECT_EQ(committed, !FaultyVfs::HasFired());
            EXPECT_EQ(store.GetInt("coins"), committed ? 350 : 100);
            EXPECT_EQ(store.HasKey("day1"), committed);
        }
        PreferenceStore reopened(file);
        EXPECT_EQ(reopened.GetInt("coins"), committed ? 350 : 100);
        EXPECT_EQ(reopened.HasKey("day1"), committed);
        EXPECT_EQ(reopened.HasKey("date"), committed);
        committedOnce = committed;
    }
    EXPECT_TRUE(committedOnce);
}

TEST(PreferenceStoreBatch, ACancelledBatchLeavesNothingAndLaterWritesAreKept) {
    TempDir dir;
    const std::filesystem::path file = dir / "prefs.db";
    {
        PreferenceStore store(file);
        store.SetInt("coins", 100);
        store.BeginBatch();
        store.SetInt("coins", 350);
        EXPECT_EQ(store.GetInt("coins"), 350);
        store.CancelBatch();
        EXPECT_FALSE(store.SetInt("day1", 1));
        EXPECT_FALSE(store.EndBatch());
        EXPECT_EQ(store.GetInt("coins"), 100);
        EXPECT_TRUE(store.SetInt("after", 7));
    }
    PreferenceStore reopened(file);
    EXPECT_EQ(reopened.GetInt("coins"), 100);
    EXPECT_FALSE(reopened.HasKey("day1"));
    EXPECT_EQ(reopened.GetInt("after"), 7);
}

}  // namespace
}  // namespace engine
