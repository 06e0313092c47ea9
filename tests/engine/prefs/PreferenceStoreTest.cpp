// The preference store on a real file: values through close and reopen, keys kept verbatim, type rules,
// and damaged files moved aside instead of crashing or silently wiping them.
#include "engine/prefs/PreferenceStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <random>

#include "engine/core/Log.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

using Limits32 = std::numeric_limits<std::int32_t>;
using Limits64 = std::numeric_limits<std::int64_t>;

class PreferenceStoreFile : public ::testing::Test {
  protected:
    TempDir dir;
    // Declared after `dir` because its initializer uses it, and members are initialized in
    // declaration order.
    std::filesystem::path file = dir / "prefs.db";
};

TEST_F(PreferenceStoreFile, EveryTypeSurvivesCloseAndReopen) {
    // The explicit length keeps all three bytes; without it the string would end at the NUL and
    // hold only "a".
    const std::string withNul("a\0b", 3);
    // Far larger than a 4096-byte database page, so the value cannot fit in a single one.
    const std::string big(100000, 'x');
    {
        // The scope closes this store before the next one opens, so the values checked below come
        // from the file and not from memory.
        PreferenceStore store(file);
        ASSERT_TRUE(store.IsPersistent());
        for (std::int32_t v : {0, -1, 1, Limits32::min(), Limits32::max()})
            ASSERT_TRUE(store.SetInt("int" + std::to_string(v), v));
        // 4102444800 is above the int32 maximum of 2147483647, so it also catches a value narrowed
        // on the way.
        for (std::int64_t v : {Limits64::min(), Limits64::max(), std::int64_t{4102444800}})
            ASSERT_TRUE(store.SetInt64("int64 " + std::to_string(v), v));
        ASSERT_TRUE(store.SetFloat("f.half", 0.5f));
        ASSERT_TRUE(store.SetFloat("f.third", 1.0f / 3.0f));
        ASSERT_TRUE(store.SetFloat("f.denormal", std::numeric_limits<float>::denorm_min()));
        ASSERT_TRUE(store.SetFloat("f.negzero", -0.0f));
        ASSERT_TRUE(store.SetFloat("f.inf", std::numeric_limits<float>::infinity()));
        ASSERT_TRUE(store.SetFloat("f.-inf", -std::numeric_limits<float>::infinity()));
        // SQLite turns a NaN bound as a REAL into NULL, so this key checks that the store still
        // hands it back as a float NaN.
        ASSERT_TRUE(store.SetFloat("f.nan", std::numeric_limits<float>::quiet_NaN()));
        ASSERT_TRUE(store.SetString("s.empty", ""));
        ASSERT_TRUE(store.SetString("s.utf8", "Ngôn ngữ — العربية — 日本語"));
        ASSERT_TRUE(store.SetString("s.nul", withNul));
        ASSERT_TRUE(store.SetString("s.big", big));
    }
    // Captures from before the open, so that a complaint made while loading is seen.
    LogCapture log;
    PreferenceStore store(file);
    // The message after << is evaluated only when the check fails, and then there is a first line
    // to show.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    // 5 from SetInt, 3 from SetInt64, 7 floats and 4 strings make 19.
    EXPECT_EQ(store.KeyCount(), 19u);
    // The default 42 is none of the saved values, so a missing key cannot pass as a match.
    for (std::int32_t v : {0, -1, 1, Limits32::min(), Limits32::max()})
        EXPECT_EQ(store.GetInt("int" + std::to_string(v), 42), v);
    for (std::int64_t v : {Limits64::min(), Limits64::max(), std::int64_t{4102444800}})
        EXPECT_EQ(store.GetInt64("int64 " + std::to_string(v), 42), v);
    EXPECT_EQ(store.GetFloat("f.half"), 0.5f);
    EXPECT_EQ(store.GetFloat("f.third"), 1.0f / 3.0f);
    EXPECT_EQ(store.GetFloat("f.denormal"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(store.GetFloat("f.negzero", 1.0f), 0.0f);
    // -0.0 == 0.0 is true, so the check above cannot tell them apart; only the sign bit shows that
    // the minus was kept.
    EXPECT_TRUE(std::signbit(store.GetFloat("f.negzero", 1.0f)));
    EXPECT_EQ(store.GetFloat("f.inf"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(store.GetFloat("f.-inf"), -std::numeric_limits<float>::infinity());
    // NaN compares unequal even to itself, so EXPECT_EQ would fail here.
    EXPECT_TRUE(std::isnan(store.GetFloat("f.nan")));
    // The default differs from the saved empty string, so an empty value taken for a missing one
    // shows up.
    EXPECT_EQ(store.GetString("s.empty", "default"), "");
    EXPECT_EQ(store.GetString("s.utf8"), "Ngôn ngữ — العربية — 日本語");
    EXPECT_EQ(store.GetString("s.nul"), withNul);
    EXPECT_EQ(store.GetString("s.big"), big);
}

TEST_F(PreferenceStoreFile, KeysThatLookLikeSqlAreStoredVerbatim) {
    // Quotes, comment marks, LIKE wildcards and bind-parameter forms would each change a statement
    // built by pasting the key into SQL; the empty, padded and NUL-holding keys catch trimming and
    // cutting.
    const std::vector<std::string> keys = {
        "'",
        "\"",
        "it's",
        "a;b",
        "'; DROP TABLE prefs; --",
        "x'); DELETE FROM prefs; --",
        "\") OR 1=1 --",
        "%",
        "_",
        "?1",
        ":key",
        "@key",
        "$key",
        "",
        " padded ",
        std::string("nul\0inside", 10),
        "FALED12",
        "BOOST_COUNT_Magnet",
    };
    {
        PreferenceStore store(file);
        for (size_t i = 0; i < keys.size(); ++i)
            ASSERT_TRUE(store.SetString(keys[i], keys[i] + "=" + keys[i]));
        // LIKE-style wildcards must not widen a delete.
        ASSERT_TRUE(store.DeleteKey("%"));
        // As a LIKE pattern "_" would match any one-character key, such as "'", and delete that
        // too.
        ASSERT_TRUE(store.DeleteKey("_"));
    }
    PreferenceStore store(file);
    // Each of the two deletes removes just its own key, so 16 of the 18 remain.
    EXPECT_EQ(store.KeyCount(), keys.size() - 2);
    for (const std::string& key : keys) {
        if (key == "%" || key == "_") {
            EXPECT_FALSE(store.HasKey(key)) << key;
            continue;
        }
        EXPECT_EQ(store.GetString(key, "<missing>"), key + "=" + key) << key;
    }
    // "nul" is what would be left of "nul\0inside" if the key were cut at its NUL byte.
    EXPECT_FALSE(store.HasKey("nul"));
}

TEST_F(PreferenceStoreFile, HasKeyDeleteKeyAndDeleteAllPersist) {
    {
        PreferenceStore store(file);
        ASSERT_TRUE(store.SetInt("a", 1));
        ASSERT_TRUE(store.SetInt("b", 2));
        ASSERT_TRUE(store.SetInt("c", 3));
        EXPECT_TRUE(store.HasKey("b"));
        EXPECT_TRUE(store.DeleteKey("b"));
        EXPECT_FALSE(store.HasKey("b"));
        // Deleting a key that is not there counts as success, because the result asked for already
        // holds.
        EXPECT_TRUE(store.DeleteKey("never there"));
    }
    {
        PreferenceStore store(file);
        EXPECT_TRUE(store.HasKey("a"));
        EXPECT_FALSE(store.HasKey("b"));
        EXPECT_EQ(store.GetInt("b", -7), -7);
        EXPECT_TRUE(store.HasKey("c"));
        ASSERT_TRUE(store.DeleteAll());
        EXPECT_EQ(store.KeyCount(), 0u);
        // A write after DeleteAll, so that the reopen below shows both that the old keys stayed
        // gone and that the store was still usable.
        ASSERT_TRUE(store.SetInt("after", 5));
    }
    PreferenceStore store(file);
    EXPECT_EQ(store.KeyCount(), 1u);
    EXPECT_EQ(store.GetInt("after"), 5);
}

// A read of another type gets the caller's default; the value stays as it was, through a reopen too.
TEST_F(PreferenceStoreFile, ReadingAnotherTypeReturnsTheDefault) {
    {
        PreferenceStore store(file);
        ASSERT_TRUE(store.SetInt("int", 12));
        ASSERT_TRUE(store.SetFloat("float", 1.5f));
        ASSERT_TRUE(store.SetString("text", "12"));
        // 1 << 40 has 32 zero low bits, so a truncating GetInt would return 0 and not the default
        // -1 expected below.
        ASSERT_TRUE(store.SetInt64("wide", std::int64_t{1} << 40));
        // Written as 64-bit but small enough for int32: GetInt has to return it, since the value
        // decides and not the setter used.
        ASSERT_TRUE(store.SetInt64("narrow", -5));
        ASSERT_TRUE(store.SetString("retyped", "was text"));
        // Writing a key again with another type replaces both value and type; no text may remain
        // under it.
        ASSERT_TRUE(store.SetInt("retyped", 3));
    }
    // Each pass opens the file afresh. A mismatched read in the first pass that converted the
    // saved value would show in the second.
    for (int pass = 0; pass < 2; ++pass) {
        PreferenceStore store(file);
        SCOPED_TRACE(pass == 0 ? "as read back" : "after rewriting nothing");
        EXPECT_EQ(store.GetFloat("int", -1.0f), -1.0f);
        EXPECT_EQ(store.GetString("int", "d"), "d");
        EXPECT_EQ(store.GetInt("float", -1), -1);
        EXPECT_EQ(store.GetInt64("float", -1), -1);
        EXPECT_EQ(store.GetString("float", "d"), "d");
        // Text that looks like a number is not parsed: "12" still gives the default.
        EXPECT_EQ(store.GetInt("text", -1), -1);
        EXPECT_EQ(store.GetFloat("text", -1.0f), -1.0f);
        // A 64-bit value outside int32 is not truncated into a wrong small number.
        EXPECT_EQ(store.GetInt("wide", -1), -1);
        EXPECT_EQ(store.GetInt64("wide"), std::int64_t{1} << 40);
        EXPECT_EQ(store.GetInt("narrow", 0), -5);
        EXPECT_EQ(store.GetInt64("int"), 12);
        EXPECT_EQ(store.GetString("retyped", "d"), "d");
        EXPECT_EQ(store.GetInt("retyped"), 3);
        EXPECT_TRUE(store.HasKey("float"));
    }
}

// A store built without a path accepts writes and deletes and reports success, although
// IsPersistent() is false.
TEST(PreferenceStore, MemoryStoreKeepsValuesWithoutAFile) {
    PreferenceStore store;
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_TRUE(store.SetInt("a", 1));
    EXPECT_TRUE(store.SetString("b", "two"));
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_TRUE(store.DeleteKey("a"));
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_TRUE(store.DeleteAll());
    EXPECT_EQ(store.KeyCount(), 0u);
}

// A folder that does not exist cannot hold the file: the game still runs, forgetting on exit.
TEST(PreferenceStore, UnopenableFileRunsInMemoryAndSaysSo) {
    TempDir dir;
    LogCapture log;
    // Quiet mode covers only the open that is expected to complain; the capture still has to count
    // the line.
    Log::SetQuiet(true);
    PreferenceStore store(dir / "missing-folder/prefs.db");
    Log::SetQuiet(false);
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_EQ(log.Count("preferences will not be kept"), 1u);
    // Unlike a read-only store, which refuses to call an unkept write a success, a store that
    // never had a file returns true here.
    EXPECT_TRUE(store.SetInt("a", 1));
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_EQ(dir.CountFiles(""), 0);
}

// --- damaged files ---

enum class Damage {
    Garbage,
    HalfTruncated,
    LastPageCut,
    MiddlePage,
    HeaderOnly,
    ForeignSchema,
    FutureVersion
};

// What of the damaged file's 400 keys must reach the fresh store.
enum class Recovery { None, AnyCorrect, SomeButNotAll };

// `name` becomes the test's suffix through the generator below, so it has to be unique and made of
// characters GoogleTest allows in names.
struct DamageCase {
    Damage damage;
    const char* name;
    Recovery recovery;
};

// 400 values of 200 bytes are 80000 bytes, about 20 pages of 4096, so losing one page costs some
// keys but not all.
constexpr int kFilledKeys = 400;
const std::string kFilledValue(200, 'v');

// Replaces the whole content. Binary mode keeps the bytes from being translated on platforms that
// treat text files differently.
void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened reads as an empty string.
std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Leaves `file` damaged the given way; a real, well-filled store first where the damage needs one.
void MakeDamagedFile(Damage damage, const std::filesystem::path& file) {
    if (damage == Damage::Garbage) {
        // A fixed seed gives the same noise on every run, so a failure can be repeated.
        std::mt19937 random(7);
        std::string bytes(8192, '\0');
        for (char& c : bytes) c = static_cast<char>(random());
        WriteBytes(file, bytes);
        return;
    }
    if (damage == Damage::ForeignSchema) {
        // A valid database someone else made under our file name.
        sqlite3* db = nullptr;
        // ASSERT leaves only this helper, not the calling test. The next check is an EXPECT, so
        // the connection is closed even if the statement fails.
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(
            sqlite3_exec(db, "CREATE TABLE scores(name TEXT, points INTEGER)", nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(db);
        return;
    }
    {
        // The store has to be closed before the bytes are read: closing the last connection
        // checkpoints the WAL, which puts the rows into the main file.
        PreferenceStore store(file);
        // Enough rows for many pages, so a cut loses some of the tree.
        for (int i = 0; i < kFilledKeys; ++i) store.SetString("key" + std::to_string(i), kFilledValue);
    }
    std::string bytes = ReadBytes(file);
    switch (damage) {
        case Damage::HalfTruncated:
            bytes.resize(bytes.size() / 2);
            break;
        case Damage::LastPageCut:
            // Cuts one whole 4096-byte page, so the file ends on a page boundary but is shorter
            // than its header says.
            bytes.resize(bytes.size() - 4096);
            break;
        case Damage::MiddlePage: {
            // One page of noise halfway through the file, where a leaf of the table sits.
            constexpr std::size_t kPage = 4096;
            // Integer division rounds down to a page start: with 25 pages, 25 / 2 is 12 and the
            // noise begins at 12 * 4096 = 49152.
            const std::size_t start = bytes.size() / kPage / 2 * kPage;
            std::mt19937 random(11);
            for (std::size_t i = start; i < start + kPage; ++i) bytes[i] = static_cast<char>(random());
            break;
        }
        case Damage::HeaderOnly:
            // Shorter than SQLite's 100-byte header but not empty, because an empty file counts as
            // a new store.
            bytes.resize(60);
            break;
        // Byte 63 is the lowest of the four bytes 60 to 63, so the version reads as 2 when the
        // upper three are zero. The pages stay intact, yet the case table expects no keys to be
        // recovered.
        case Damage::FutureVersion: {
            // user_version lives at byte offset 60 of the header, big-endian.
            bytes[63] = 2;
            break;
        }
        // Both kinds returned earlier; they are listed so that the switch names each enumerator.
        case Damage::Garbage:
        case Damage::ForeignSchema:
            break;
    }
    WriteBytes(file, bytes);
}

class PreferenceStoreDamage : public ::testing::TestWithParam<DamageCase> {};

// One damaged page once threw away every saved key; now what can be read goes into the fresh store.
TEST_P(PreferenceStoreDamage, IsMovedAsideAndWhatCanBeReadIsKeptInAFreshStore) {
    TempDir dir;
    const std::filesystem::path file = dir / "prefs.db";
    MakeDamagedFile(GetParam().damage, file);
    // Taken before the store opens, because opening moves the file aside and puts a fresh one in
    // its place.
    const std::string damagedBytes = ReadBytes(file);
    std::size_t recovered = 0;
    {
        LogCapture log;
        Log::SetQuiet(true);
        PreferenceStore store(file);
        Log::SetQuiet(false);
        EXPECT_EQ(log.Count("was unreadable; moved it to"), 1u);
        ASSERT_TRUE(store.IsPersistent());
        // Counted before "fresh" is added, hence the `recovered + 1` after the reopen.
        recovered = store.KeyCount();
        // The line is expected even when nothing was saved, as "recovered 0 keys".
        EXPECT_EQ(log.Count(fmt::format("recovered {} keys from the damaged file", recovered)), 1u);
        switch (GetParam().recovery) {
            case Recovery::None:
                EXPECT_EQ(recovered, 0u);
                break;
            // No bound on the number here; the value check below still applies to whatever came
            // through.
            case Recovery::AnyCorrect:
                break;
            case Recovery::SomeButNotAll:
                EXPECT_GT(recovered, 0u);
                EXPECT_LT(recovered, static_cast<std::size_t>(kFilledKeys));
                break;
        }
        // Equal counts mean that each key in the store is one of key0 to key399 with its full
        // value, so neither a garbled value nor an invented key can slip in.
        std::size_t correct = 0;
        for (int i = 0; i < kFilledKeys; ++i)
            if (store.GetString("key" + std::to_string(i), "missing") == kFilledValue) ++correct;
        EXPECT_EQ(correct, recovered) << "every recovered key holds its saved value";
        ASSERT_TRUE(store.SetInt("fresh", 1));
    }
    ASSERT_EQ(dir.CountFiles(".corrupt-"), 1);
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        const std::string name = entry.path().filename().string();
        // A moved "-wal" side file is skipped, since damagedBytes holds only the main file.
        if (name.find(".corrupt-") != std::string::npos && name.find("-wal") == std::string::npos) {
            // rfind with position 0 can match only at the start, which makes this a prefix test.
            EXPECT_EQ(name.rfind("prefs.db.corrupt-", 0), 0u) << name;
            EXPECT_EQ(ReadBytes(entry.path()), damagedBytes) << "the damaged file is kept as it was";
        }
    }
    LogCapture log;
    PreferenceStore reopened(file);
    // A silent reopen shows that the fresh store is sound and that the recovery does not run a
    // second time.
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(reopened.GetInt("fresh"), 1);
    EXPECT_EQ(reopened.KeyCount(), recovered + 1);
}

// Losing one page of many leaves some keys but not all. Noise, a bare header fragment, a foreign
// table and a newer version give none, and for the half-cut file the number is left open.
INSTANTIATE_TEST_SUITE_P(
    Damages, PreferenceStoreDamage,
    ::testing::Values(DamageCase{Damage::Garbage, "Garbage", Recovery::None},
                      DamageCase{Damage::HalfTruncated, "HalfTruncated", Recovery::AnyCorrect},
                      DamageCase{Damage::LastPageCut, "LastPageCut", Recovery::SomeButNotAll},
                      DamageCase{Damage::MiddlePage, "MiddlePage", Recovery::SomeButNotAll},
                      DamageCase{Damage::HeaderOnly, "HeaderOnly", Recovery::None},
                      DamageCase{Damage::ForeignSchema, "ForeignSchema", Recovery::None},
                      DamageCase{Damage::FutureVersion, "FutureVersion", Recovery::None}),
    [](const auto& info) { return std::string(info.param.name); });

// A process killed while creating the file leaves an empty one; that is a new store, not damage.
TEST_F(PreferenceStoreFile, EmptyFileIsAFreshStoreNotDamage) {
    // SQLite treats a zero-byte file as a new, empty database, so there is nothing to move aside
    // or to log.
    WriteBytes(file, "");
    LogCapture log;
    PreferenceStore store(file);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_EQ(dir.CountFiles(".corrupt-"), 0);
}

}  // namespace
}  // namespace engine
