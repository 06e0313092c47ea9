// The preference store where the data folder or its files cannot be written: progress already saved stays
// readable, and no write claims to be kept when it is not.
#include "engine/prefs/PreferenceStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "FaultyVfs.h"
#include "Unprivileged.h"
#include "engine/core/Log.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

void MakeSave(const fs::path& file) {
    PreferenceStore store(file);
    ASSERT_TRUE(store.SetInt("coins", 250));
    ASSERT_TRUE(store.SetString("name", "ada"));
}

// What the child checks; an empty text when all is well.
std::string ReadOnlyRunFailure(const fs::path& file) {
    LogCapture log;
    Log::SetQuiet(true);
    PreferenceStore store(file);
    Log::SetQuiet(false);
    if (!store.IsReadOnly() || store.IsPersistent()) return "the store is not read-only";
    if (store.GetInt("coins") != 250 || store.GetString("name") != "ada") return "the save was not read";
    if (log.Count("progress will not be kept this run") != 1) return "no single line tells the player";
    if (store.SetInt("coins", 10)) return "a write that is not kept reported success";
    if (store.GetInt("coins") != 10) return "play does not go on in memory";
    if (store.DeleteKey("name")) return "a delete that is not kept reported success";
    return "";
}

struct ReadOnlyCase {
    const char* name;
    bool folderWritable;
};

class PreferenceStoreReadOnly : public ::testing::TestWithParam<ReadOnlyCase> {};

// A read-only data folder once made the store start empty: the player looked new for the whole run.
TEST_P(PreferenceStoreReadOnly, PlaysOnWhatTheFileHoldsAndLeavesItAsItWas) {
    TempDir dir;
    HandToUnprivileged(dir.Path());
    const fs::path data = dir / "data";
    fs::create_directory(data);
    const fs::path file = data / "prefs.db";
    MakeSave(file);
    const fs::perms readAll = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    const fs::perms enterAll = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    fs::permissions(file, readAll);
    if (GetParam().folderWritable)
        HandToUnprivileged(data);
    else
        fs::permissions(data, readAll | enterAll);

    EXPECT_EQ(RunUnprivileged([&] { return ReadOnlyRunFailure(file); }), "");

    fs::permissions(data, fs::perms::owner_all, fs::perm_options::add);
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
    // Nothing beside the file: side files made now would be read-only for the next, writable run.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(data)) ++entries;
    EXPECT_EQ(entries, 1);
    PreferenceStore later(file);
    EXPECT_TRUE(later.IsPersistent());
    EXPECT_FALSE(later.IsReadOnly());
    EXPECT_EQ(later.GetInt("coins"), 250);
    EXPECT_EQ(later.GetString("name"), "ada");
}

INSTANTIATE_TEST_SUITE_P(Access, PreferenceStoreReadOnly,
                         ::testing::Values(ReadOnlyCase{"ReadOnlyFolder", false},
                                           ReadOnlyCase{"ReadOnlyFileInAWritableFolder", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// An earlier run on a read-only file left read-only "-wal" and "-shm" files; once the file was writable
// again, every later run still failed to save.
std::string SideFilesRunFailure(const fs::path& file) {
    namespace fs = std::filesystem;
    {
        PreferenceStore first(file);
        if (!first.SetInt("coins", 250)) return "the first run could not save";
    }
    fs::permissions(file, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    // The earlier run, as it opened the file: SQLite falls back to reading and makes the side files.
    sqlite3* earlier = nullptr;
    sqlite3_open_v2(file.c_str(), &earlier, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3_exec(earlier, "SELECT count(*) FROM prefs", nullptr, nullptr, nullptr);
    sqlite3_close(earlier);
    const fs::path shm = fs::path(file.string() + "-shm");
    if (!fs::exists(shm) || ::access(shm.c_str(), W_OK) == 0) return "the fixture left no read-only -shm";
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);

    LogCapture log;
    Log::SetQuiet(true);
    {
        PreferenceStore later(file);
        if (!later.IsPersistent() || later.IsReadOnly()) return "the writable file opened read-only";
        if (!later.SetInt("coins", 300)) return "the writable file refused a save";
    }
    Log::SetQuiet(false);
    if (PreferenceStore(file).GetInt("coins") != 300) return "the save did not reach the file";
    return "";
}

TEST(PreferenceStore, ReadOnlySideFilesFromAnEarlierRunDoNotStopSaving) {
    TempDir dir;
    HandToUnprivileged(dir.Path());
    EXPECT_EQ(RunUnprivileged([&] { return SideFilesRunFailure(dir / "prefs.db"); }), "");
}

// Side files that belong to someone else cannot have their mode changed; they are replaced by copies.
TEST(PreferenceStore, ReadOnlySideFilesOfAnotherOwnerDoNotStopSaving) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to leave files of another owner";
    TempDir dir;
    HandToUnprivileged(dir.Path());
    const fs::path file = dir / "prefs.db";
    ASSERT_EQ(
        RunUnprivileged([&] { return PreferenceStore(file).SetInt("coins", 250) ? "" : "no first save"; }),
        "");
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path side = file.string() + suffix;
        std::ofstream(side, std::ios::binary) << std::string(suffix == std::string("-shm") ? 32768 : 0, '\0');
        fs::permissions(side, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    }
    EXPECT_EQ(RunUnprivileged([&]() -> std::string {
                  Log::SetQuiet(true);
                  {
                      PreferenceStore later(file);
                      if (!later.IsPersistent() || later.IsReadOnly())
                          return "the writable file opened read-only";
                      if (!later.SetInt("coins", 300)) return "the writable file refused a save";
                  }
                  return PreferenceStore(file).GetInt("coins") == 300 ? ""
                                                                      : "the save did not reach the file";
              }),
              "");
}

// A second connection on the file (another copy of the game) made every write fail at once with
// "database is locked".
TEST(PreferenceStore, WriteWaitsForAnotherConnectionsLock) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    PreferenceStore store(file);
    ASSERT_TRUE(store.SetInt("coins", 1));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::thread release([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    LogCapture log;
    const bool saved = store.SetInt("coins", 2);
    release.join();
    sqlite3_close(other);
    EXPECT_TRUE(saved);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(PreferenceStore(file).GetInt("coins"), 2);
}

// The data folder vanished under a running game: the failed write's reopen fails too. Later writes used
// to go to memory and report success.
TEST(PreferenceStore, WritesAfterAFailedReopenReportTheyAreNotKept) {
    FaultyVfs::Register();
    TempDir dir;
    fs::create_directory(dir / "data");
    PreferenceStore store(dir / "data/prefs.db", {.vfsName = FaultyVfs::kName});
    ASSERT_TRUE(store.SetInt("coins", 1));
    fs::rename(dir / "data", dir / "moved");
    LogCapture log;
    Log::SetQuiet(true);
    FaultyVfs::Arm(1, false);
    EXPECT_FALSE(store.SetInt("coins", 2));
    FaultyVfs::Disarm();
    EXPECT_FALSE(store.SetInt("lives", 3));
    EXPECT_FALSE(store.DeleteKey("coins"));
    EXPECT_FALSE(store.DeleteAll());
    Log::SetQuiet(false);
    EXPECT_TRUE(store.IsReadOnly());
    EXPECT_EQ(log.Count("changes from now on will not be kept"), 1u);
}

}  // namespace
}  // namespace engine
