/*
 * Drives the asset system through a headless frame loop in which time passes only when a test
 * calls Step. A load is started by a static call, finishes in a later Step and hands out a shared
 * object that is cached by address and type together. Each finished load adds one reference, and
 * the asset leaves the cache when the last is released. Failures are logged once and thrown again
 * by the task's Result. Records and built-in resources go past the cache and leave nothing to
 * release.
 */
#include "engine/assets/AssetSystem.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "AssetFixture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/task/CancellationTokenSource.h"

namespace engine {
namespace {

// Known to the system only through the loader registered in SetUp; its two fields show which name
// and how many bytes that loader was given.
struct FakeSprite {
    std::string name;
    std::size_t size = 0;
};

struct LevelRecord {
    int level = 1;
    std::string variant = "Normal";
    std::vector<int> counts{3, 3};
    float timeLimit = 120.0f;
};
// Keys missing from the JSON keep the values of a default-constructed LevelRecord. The macro has
// to stay in the namespace of the type, or the JSON library won't find the functions it defines.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(LevelRecord, level, variant, counts, timeLimit)

class AssetSystemTest : public test::AssetFixture {
  protected:
    // Start must come last: the system scans the folder once, when it is made, so a file written
    // later stays unknown until another Scan.
    void SetUp() override {
        files.Write("ZorvResources/Data/hello.txt", "\xEF\xBB\xBFhello, w\xC3\xB6rld");
        files.Write("ZorvResources/Data/shop.json", "\xEF\xBB\xBF{\"coins\": 30}");
        files.Write("ZorvResources/Data/broken.json", R"({"coins": 30,, "gems": 1})");
        files.Write("ZorvResources/Levels/Normal/Level 7.asset", R"({"level": 7, "counts": [6]})");
        files.Write("ZorvResources/Levels/Normal/Level 8.asset", R"({"level": "eight"})");
        files.Write("ZorvResources/Icons/star.png", "12345");
        AssetLoaders::Register<FakeSprite>([](const AssetBytes& b) {
            return std::make_shared<FakeSprite>(FakeSprite{b.name, b.data.size()});
        });
        Start();
    }
};

// The exception a finished task ended with, as "<type>: <message>"-style text for checks.
template <typename T>
std::string FailureOf(Task<T>& task) {
    // Gives the message alone, without the type. The task must be finished; a success yields the
    // fixed text below, so a check that expected a failure prints something readable.
    try {
        task.Result();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no failure)";
}

TEST_F(AssetSystemTest, LoadCompletesInTheTasksPhaseNotInsideTheCall) {
    Task<std::shared_ptr<std::string>> text =
        AssetSystem::LoadAsync<std::string>("Assets/ZorvResources/Data/hello.txt");
    EXPECT_FALSE(text.IsDone());
    // A pending load holds no reference yet; it is counted on completion.
    EXPECT_EQ(assets->ReferenceCount<std::string>("Assets/ZorvResources/Data/hello.txt"), 0);
    Step();
    ASSERT_TRUE(text.IsDone());
    std::shared_ptr<std::string> value = text.Result();
    EXPECT_EQ(*value, "hello, w\xC3\xB6rld");  // the byte-order mark is not part of the text
    EXPECT_EQ(assets->ReferenceCount<std::string>("Assets/ZorvResources/Data/hello.txt"), 1);
}

// A level start awaits loads one after another; each used to cost a frame.
TEST_F(AssetSystemTest, AChainOfAwaitedLoadsCostsOneFrame) {
    auto chain = []() -> Task<int> {
        int loaded = 0;
        for (int i = 0; i < 30; ++i) {
            std::shared_ptr<std::string> text =
                co_await AssetSystem::LoadAsync<std::string>("Assets/ZorvResources/Data/hello.txt");
            if (text && !text->empty()) ++loaded;
        }
        co_return loaded;
    };
    Task<int> loads = chain();
    EXPECT_FALSE(loads.IsDone());
    // One frame must carry all 30 loads: each completed await resumes the coroutine, which starts
    // the next load in the same phase. If every load waited for the next frame, the task would
    // need 30 Steps.
    Step();
    ASSERT_TRUE(loads.IsDone());
    EXPECT_EQ(loads.Result(), 30);
}

TEST_F(AssetSystemTest, TypedLoadsReadBytesJsonAndRegisteredTypes) {
    auto bytes = AssetSystem::LoadAsync<std::vector<std::uint8_t>>("Assets/ZorvResources/Icons/star.png");
    auto json = AssetSystem::LoadAsync<nlohmann::json>("Assets/ZorvResources/Data/shop.json");
    auto sprite = AssetSystem::LoadAsync<FakeSprite>("Assets/ZorvResources/Icons/star.png");
    Step();
    EXPECT_EQ(*bytes.Result(), (std::vector<std::uint8_t>{'1', '2', '3', '4', '5'}));
    EXPECT_EQ((*json.Result())["coins"], 30);
    // The loader is given the file's name without folder or extension.
    EXPECT_EQ(sprite.Result()->name, "star");
    EXPECT_EQ(sprite.Result()->size, 5u);
    // One address loaded as two types is two cache entries.
    EXPECT_EQ(assets->LoadedCount(), 3u);
}

TEST_F(AssetSystemTest, FailuresAreLoggedOnceWithPrefixAddressAndTypeThenRethrown) {
    // No loader exists for this type, so the third load fails even though its address is a real
    // file.
    struct Unregistered {};
    LogCapture log;
    auto unknown = AssetSystem::LoadAsync<std::string>("Assets/ZorvResources/Data/missing.txt");
    auto refused =
        AssetSystem::LoadAsync<std::string>("Assets/ZorvResources/../Data/hello.txt", {}, "Load Error ");
    auto noLoader = AssetSystem::LoadAsync<Unregistered>("Assets/ZorvResources/Data/shop.json");
    // Even an address that can be refused at sight fails only in the next Step, so callers see one
    // timing for these failures.
    EXPECT_FALSE(unknown.IsDone());
    EXPECT_FALSE(refused.IsDone());
    Step();
    EXPECT_EQ(FailureOf(unknown),
              "address 'Assets/ZorvResources/Data/missing.txt' is not in the asset catalogue");
    EXPECT_TRUE(
        log.Contains("Load Error Assets/ZorvResources/Data/missing.txt engine::AssetException: address "
                     "'Assets/ZorvResources/Data/missing.txt' is not in the asset catalogue"));
    EXPECT_TRUE(
        log.Contains("Load Error Assets/ZorvResources/../Data/hello.txt engine::AssetException: address "
                     "'Assets/ZorvResources/../Data/hello.txt' refused: it holds \"..\""));
    EXPECT_NE(FailureOf(noLoader).find("no loader is registered"), std::string::npos);
    // Counted after two of the failures were read through Result, so reading a failure does not
    // log it again.
    EXPECT_EQ(log.Count("Load Error "), 3u);
    EXPECT_EQ(assets->LoadedCount(), 0u);
}

TEST_F(AssetSystemTest, JsonThatDoesNotParseFailsWithAddressAndBytePosition) {
    LogCapture log;
    auto json = AssetSystem::LoadAsync<nlohmann::json>("Assets/ZorvResources/Data/broken.json");
    Step();
    ASSERT_TRUE(json.IsFaulted());
    std::string failure = FailureOf(json);
    // Bytes are counted from 1: {"coins": 30 takes 12, the first comma is byte 13, and the second,
    // where a key should stand, is byte 14.
    EXPECT_NE(failure.find("'Assets/ZorvResources/Data/broken.json' is not valid JSON at byte 14"),
              std::string::npos)
        << failure;
    // Logged once, and the failed load leaves no cache entry behind.
    EXPECT_EQ(log.Count("Load Error Assets/ZorvResources/Data/broken.json engine::AssetException: "), 1u);
    EXPECT_EQ(assets->LoadedCount(), 0u);
}

TEST_F(AssetSystemTest, RecordKeepsDefaultsForMissingKeysAndHoldsNoReference) {
    auto record =
        AssetSystem::LoadRecordAsync<LevelRecord>("Assets/ZorvResources/Levels/Normal/Level 7.asset");
    Step();
    LevelRecord r = record.Result();
    EXPECT_EQ(r.level, 7);
    EXPECT_EQ(r.counts, std::vector<int>{6});
    EXPECT_EQ(r.variant, "Normal");
    EXPECT_FLOAT_EQ(r.timeLimit, 120.0f);
    // The record comes back by value, so the JSON it was read from need not stay cached and the
    // caller has nothing to release.
    EXPECT_EQ(assets->LoadedCount(), 0u);
}

TEST_F(AssetSystemTest, RecordWithAWrongTypedKeyFailsNamingAddressAndRecord) {
    LogCapture log;
    auto record =
        AssetSystem::LoadRecordAsync<LevelRecord>("Assets/ZorvResources/Levels/Normal/Level 8.asset");
    Step();
    ASSERT_TRUE(record.IsFaulted());
    std::string failure = FailureOf(record);
    // The file is valid JSON; only the conversion of "eight" to an int fails, so the message
    // speaks of a misfit and names the record type.
    EXPECT_NE(failure.find("'Assets/ZorvResources/Levels/Normal/Level 8.asset' does not fit "),
              std::string::npos);
    EXPECT_NE(failure.find("LevelRecord"), std::string::npos) << failure;
    EXPECT_EQ(log.Count("Load Error Assets/ZorvResources/Levels/Normal/Level 8.asset"), 1u);
    EXPECT_EQ(assets->LoadedCount(), 0u);
}

TEST_F(AssetSystemTest, ReferencesAreCountedAndTheLastReleaseFreesTheAsset) {
    const std::string address = "Assets/ZorvResources/Data/shop.json";
    auto first = AssetSystem::LoadAsync<nlohmann::json>(address);
    auto second = AssetSystem::LoadAsync<nlohmann::json>(address);
    // Both loads are under way before either completes, yet they end with one shared object and a
    // count of 2.
    Step();
    std::shared_ptr<nlohmann::json> a = first.Result();
    std::shared_ptr<nlohmann::json> b = second.Result();
    EXPECT_EQ(a, b);
    EXPECT_EQ(assets->ReferenceCount<nlohmann::json>(address), 2);

    assets->ReleaseAsset(a);
    EXPECT_EQ(assets->ReferenceCount<nlohmann::json>(address), 1);
    // The count runs 2, 1 after the first release, 2 again with this load, then 1 and 0 with the
    // two releases below. Releasing by object and by address with type draw on the same count.
    auto third = AssetSystem::LoadAsync<nlohmann::json>(address);
    Step();
    EXPECT_EQ(third.Result(), a);  // still cached: the same object again
    assets->Release<nlohmann::json>(address);
    assets->ReleaseAsset(b);
    EXPECT_EQ(assets->ReferenceCount<nlohmann::json>(address), 0);
    EXPECT_EQ(assets->LoadedCount(), 0u);

    auto fourth = AssetSystem::LoadAsync<nlohmann::json>(address);
    Step();
    // The test still holds the old object through a, so its memory cannot be reused and a
    // different pointer really means a new load.
    EXPECT_NE(fourth.Result(), a);  // freed: loaded anew
}

TEST_F(AssetSystemTest, ReleasingWhatWasNeverLoadedIsALoggedNoOp) {
    auto json = AssetSystem::LoadAsync<nlohmann::json>("Assets/ZorvResources/Data/shop.json");
    Step();
    LogCapture log;
    assets->ReleaseAsset(std::shared_ptr<nlohmann::json>());  // null: silent
    EXPECT_TRUE(log.Lines().empty());
    // An equal copy is not the loaded object: ReleaseAsset goes by identity, not content. The next
    // two calls miss by type and by address, and each of the three logs one line.
    assets->ReleaseAsset(std::make_shared<nlohmann::json>(*json.Result()));
    assets->Release<std::string>("Assets/ZorvResources/Data/shop.json");
    assets->Release<nlohmann::json>("Assets/ZorvResources/Data/hello.txt");
    EXPECT_EQ(log.Lines().size(), 3u);
    // The failed releases took nothing from the real reference.
    EXPECT_EQ(assets->ReferenceCount<nlohmann::json>("Assets/ZorvResources/Data/shop.json"), 1);
}

TEST_F(AssetSystemTest, AlreadyCancelledLoadFailsInsideTheCallAndLoadsNothing) {
    CancellationTokenSource cts;
    cts.Cancel();
    LogCapture log;
    auto text = AssetSystem::LoadAsync<std::string>("Assets/ZorvResources/Data/hello.txt", cts.Token());
    // Done without a Step, unlike the other failures: a token cancelled beforehand ends the load
    // inside the call.
    ASSERT_TRUE(text.IsDone());
    EXPECT_TRUE(text.IsCanceled());
    EXPECT_TRUE(
        log.Contains("Load Error Assets/ZorvResources/Data/hello.txt engine::OperationCanceledException: "));
    // Two frames, to show that no load was left queued to run later.
    Step(2);
    EXPECT_EQ(assets->LoadedCount(), 0u);
}

TEST_F(AssetSystemTest, LoadCancelledInFlightReleasesItsShareOnCompletion) {
    const std::string address = "Assets/ZorvResources/Data/hello.txt";
    CancellationTokenSource cts;
    // Two loads share one address and only the first can be cancelled; the third is alone on its
    // address, so its cancellation must leave that asset uncached.
    auto cancelled = AssetSystem::LoadAsync<std::string>(address, cts.Token());
    auto kept = AssetSystem::LoadAsync<std::string>(address);
    auto alone = AssetSystem::LoadAsync<nlohmann::json>("Assets/ZorvResources/Data/shop.json", cts.Token());
    cts.Cancel();
    // Cancelling does not end a load under way at once; the task ends as cancelled in the next
    // Step.
    EXPECT_FALSE(cancelled.IsDone());
    Step();
    EXPECT_TRUE(cancelled.IsCanceled());
    EXPECT_TRUE(alone.IsCanceled());
    EXPECT_EQ(*kept.Result(), "hello, w\xC3\xB6rld");
    // Only the kept load still counts; the cancelled one gave its share back without disturbing
    // it.
    EXPECT_EQ(assets->ReferenceCount<std::string>(address), 1);
    EXPECT_EQ(assets->ReferenceCount<nlohmann::json>("Assets/ZorvResources/Data/shop.json"), 0);
    EXPECT_EQ(assets->LoadedCount(), 1u);
}

TEST_F(AssetSystemTest, LoadOutlivingTheSystemFailsInsteadOfTouchingIt) {
    auto text = AssetSystem::LoadAsync<std::string>("Assets/ZorvResources/Data/hello.txt");
    // Destroys the system while the load is pending. The loop and scheduler belong to the fixture
    // and live on, so the Step below still resumes the load, which then has to notice that the
    // system is gone.
    assets.reset();
    LogCapture log;
    Step();
    ASSERT_TRUE(text.IsFaulted());
    EXPECT_EQ(FailureOf(text), "no asset system is running");
    EXPECT_EQ(log.Count("Load Error Assets/ZorvResources/Data/hello.txt engine::AssetException: "), 1u);
}

TEST_F(AssetSystemTest, BuiltInResourcesLoadByPathAndAbsentOnesReadAsNothing) {
    files.Write("Resources/JsonData/languages.json", R"([{"code": "en"}])");
    files.Write("Resources/Crowns/crown_blue.png", "bb");
    files.Write("Resources/Crowns/crown_gold.png", "gggg");
    // The system made its scan in SetUp, before these files existed, so they need another.
    assets->Catalog().Scan(files.root);

    std::shared_ptr<std::string> languages = assets->LoadResource<std::string>("JsonData/languages");
    ASSERT_NE(languages, nullptr);
    EXPECT_EQ(*languages, R"([{"code": "en"}])");
    LogCapture log;
    // A missing resource is an ordinary answer, null without a log line, whereas a file that
    // cannot be read as the type or a refused path gives null and a log line.
    EXPECT_EQ(assets->LoadResource<std::string>("Fonts/NotoSansSC-Bold SDF"), nullptr);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(assets->LoadResource<nlohmann::json>("Crowns/crown_blue"), nullptr);  // not JSON: logged
    EXPECT_TRUE(log.Contains("Built-in resource Crowns/crown_blue engine::AssetException: "));
    EXPECT_EQ(assets->LoadResource<std::string>("JsonData/../JsonData/languages"), nullptr);
    EXPECT_TRUE(log.Contains("Built-in resource path 'JsonData/../JsonData/languages' refused"));

    std::vector<std::shared_ptr<FakeSprite>> crowns = assets->LoadAllResources<FakeSprite>("Crowns");
    ASSERT_EQ(crowns.size(), 2u);
    EXPECT_EQ(crowns[0]->name, "crown_blue");
    EXPECT_EQ(crowns[1]->name, "crown_gold");
    // Resources come back directly, without a Step, and do not enter the counted cache.
    EXPECT_EQ(assets->LoadedCount(), 0u);
}

}  // namespace
}  // namespace engine
