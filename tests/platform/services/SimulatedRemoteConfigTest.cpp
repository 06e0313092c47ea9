// Desktop remote configuration: file and HTTP sources, activation across runs, typed reads and injected
// faults.
#include "platform/services/SimulatedRemoteConfig.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <future>
#include <thread>

#include "TempFolder.h"
#include "engine/core/Log.h"
#include "platform/services/RemoteValueText.h"

namespace platform {
namespace {

// Drives the desktop remote configuration from a JSON file, a small loopback HTTP server or a
// named pipe. The fixture launches it on the test's own folder, which holds both the source files
// and the saved state, so two launches in one test behave like two runs of the game. A fetch
// answers without a Tick and leaves the reads unchanged; Activate asks for the fetched set and the
// next Tick puts it in place. Where a key has a default, the value here differs from it, so a read
// shows which set answered: max_life is 7 here and 5 there.
constexpr const char* document = R"({"max_life": 7, "lv_show_inter": "6", "session_duration": "3600.5",
    "item_match_broken_2": "FALSE", "crown_season": "crown_red", "level_race_max_progress": 12.5})";

// Serves one document over HTTP on 127.0.0.1 to every request until destroyed.
class LocalHttpServer {
  public:
    // The thread starts last, because Serve reads the listener and the body as soon as it runs.
    explicit LocalHttpServer(std::string body) : body(std::move(body)) {
        listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port, so test runs side by side do not collide;
        // getsockname then reads back the one it chose.
        address.sin_port = 0;
        ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener, 4);
        socklen_t length = sizeof address;
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        thread = std::thread([this] { Serve(); });
    }
    // The flag is set first, so a thread busy with a client leaves at its next loop check, while
    // one blocked in accept is woken by the shutdown and returns on the error. The join must come
    // before the members go, since Serve uses them.
    ~LocalHttpServer() {
        stopping = true;
        ::shutdown(listener, SHUT_RDWR);
        ::close(listener);
        thread.join();
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }
    int Requests() const { return requests; }

  private:
    // Takes one connection at a time and never looks at the request, so any path gets the same
    // body.
    void Serve() {
        while (!stopping) {
            int client = ::accept(listener, nullptr, nullptr);
            if (client < 0) return;
            char buffer[4096];
            ::recv(client, buffer, sizeof buffer, 0);  // one small GET
            // Counted before the reply goes out, so a client that has its answer is already
            // included in Requests.
            ++requests;
            // The length tells the client where the body ends. The send below uses MSG_NOSIGNAL
            // because a client may hang up in the middle of a large body, and the SIGPIPE would
            // otherwise end the test process.
            std::string reply = "HTTP/1.0 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                                std::to_string(body.size()) + "\r\n\r\n" + body;
            ::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
            ::close(client);
        }
    }
    std::string body;
    int listener = -1;
    int port = 0;
    std::atomic<bool> stopping{false};
    // Atomic because the server thread counts while the test thread reads.
    std::atomic<int> requests{0};
    std::thread thread;
};

class SimulatedRemoteConfigTest : public ::testing::Test {
  protected:
    // Writes the source file anew on each call and names it through the ${ASSETS} placeholder,
    // which the configuration resolves to the test folder. Tests change single fields of the
    // result to inject a fault.
    RemoteConfigSettings FileSource() {
        data.Write("remote.json", document);
        RemoteConfigSettings s;
        s.url = "file://${ASSETS}/remote.json";
        s.latencySeconds = 0.0;
        return s;
    }
    // Passing the same folder every time is what lets a later launch find the state an earlier one
    // saved.
    std::unique_ptr<SimulatedRemoteConfig> Launch(const RemoteConfigSettings& s) {
        auto config = std::make_unique<SimulatedRemoteConfig>(s, data.path, data.path);
        config->SetDefaults({{"max_life", std::int64_t{5}},
                             {"lv_show_inter", std::int64_t{4}},
                             {"session_duration", 21600.0},
                             {"item_match_broken_2", true},
                             {"crown_season", std::string("crown_blue;crown_green")}});
        return config;
    }
    // Blocks until the callback has run. That wait keeps the captured promise alive for the
    // callback, and it ends only because a fetch answers without a Tick from this thread.
    static FetchStatus FetchNow(RemoteConfig& config) {
        std::promise<FetchStatus> result;
        config.Fetch([&](FetchStatus s) { result.set_value(s); });
        return result.get_future().get();
    }

    test::TempFolder data;
};

TEST_F(SimulatedRemoteConfigTest, DefaultsAnswerTypedReadsBeforeAnyFetch) {
    auto config = Launch(FileSource());
    EXPECT_EQ(config->GetInt("max_life"), 5);
    EXPECT_EQ(config->GetInt("session_duration"),
              21600);  // a float default of a whole number reads as integer
    EXPECT_EQ(config->GetBool("item_match_broken_2"), true);
    EXPECT_EQ(config->GetString("crown_season"), "crown_blue;crown_green");
    EXPECT_EQ(config->GetString("unknown_key"), std::nullopt);
    EXPECT_EQ(config->LastFetchStatus(), FetchStatus::NoFetchYet);
}

TEST_F(SimulatedRemoteConfigTest, FetchedAndActivatedValueIsReadInTheSameRun) {
    auto config = Launch(FileSource());
    ASSERT_EQ(FetchNow(*config), FetchStatus::Success);
    EXPECT_EQ(config->GetInt("max_life"), 5);  // fetched is not active yet
    bool activated = false;
    config->Activate([&](bool a) { activated = a; });
    EXPECT_EQ(config->GetInt("max_life"), 5);  // activation lands on a later frame
    config->Tick();
    EXPECT_TRUE(activated);
    EXPECT_EQ(config->GetInt("max_life"), 7);
    // The document holds these two as text: "6" is parsed to the integer 6 and "FALSE" to false,
    // whatever its case.
    EXPECT_EQ(config->GetInt("lv_show_inter"), 6);
    EXPECT_EQ(config->GetBool("item_match_broken_2"), false);
    EXPECT_EQ(config->GetString("crown_season"), "crown_red");
}

// The inner scope destroys the first configuration before the second starts, so only the saved
// state can carry the 7 across. Neither Activate nor Tick is called: starting up is what makes a
// fetched set active.
TEST_F(SimulatedRemoteConfigTest, FetchedButNotActivatedValueIsReadOnTheNextStart) {
    {
        auto config = Launch(FileSource());
        ASSERT_EQ(FetchNow(*config), FetchStatus::Success);
    }
    auto next = Launch(FileSource());
    EXPECT_EQ(next->GetInt("max_life"), 7);
    // And it stays active in the launch after, with no fetch in between.
    next.reset();
    EXPECT_EQ(Launch(FileSource())->GetInt("max_life"), 7);
}

TEST_F(SimulatedRemoteConfigTest, ReadOfTheWrongTypeFails) {
    RemoteConfigSettings s = FileSource();
    // The injected fault replaces the fetched 7 with a text that is no number.
    s.wrongTypeKeys = {"max_life"};
    auto config = Launch(s);
    ASSERT_EQ(FetchNow(*config), FetchStatus::Success);
    config->Activate(nullptr);
    config->Tick();
    // A value that cannot be read as the asked type gives nullopt; it does not fall back to the
    // default of 5.
    EXPECT_EQ(config->GetInt("max_life"), std::nullopt);
    EXPECT_EQ(config->GetString("max_life"), "simulated wrong type");
    EXPECT_EQ(config->GetInt("session_duration"), std::nullopt);  // "3600.5" is no integer
    EXPECT_EQ(config->GetDouble("session_duration"), 3600.5);
    EXPECT_EQ(config->GetInt("level_race_max_progress"), std::nullopt);
    EXPECT_EQ(config->GetBool("crown_season"), std::nullopt);
}

TEST_F(SimulatedRemoteConfigTest, FlagAndIntegerTextsReadAsSpecified) {
    struct Case {
        const char* text;
        std::optional<bool> flag;
        std::optional<std::int64_t> integer;
    };
    // Flags accept true and false in the letter cases listed, plus 1 and 0, while -12 is an
    // integer but no flag. 4294967301 is 2^32 + 5, so a parser that cut it to 32 bits would return
    // 5. The leading space in " 5" shows that the whole text has to be the number.
    const Case cases[] = {{"true", true, std::nullopt},
                          {"TRUE", true, std::nullopt},
                          {"False", false, std::nullopt},
                          {"1", true, 1},
                          {"0", false, 0},
                          {"yes", std::nullopt, std::nullopt},
                          {"", std::nullopt, std::nullopt},
                          {"-12", std::nullopt, -12},
                          {"4294967301", std::nullopt, 4294967301},
                          {" 5", std::nullopt, std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RemoteValueText::ReadBool(c.text), c.flag);
        EXPECT_EQ(RemoteValueText::ReadInt(c.text), c.integer);
    }
}

// The cases share one folder, so anything a failed fetch had saved would show up as a wrong
// max_life in the next case.
TEST_F(SimulatedRemoteConfigTest, FailedFetchKeepsTheActiveSet) {
    struct Case {
        const char* name;
        std::string url;
        bool injected;
    };
    const Case cases[] = {{"injected", "file://${ASSETS}/remote.json", true},
                          {"missing file", "file://${ASSETS}/absent.json", false},
                          {"not an object", "file://${ASSETS}/array.json", false},
                          {"scheme refused", "ftp://127.0.0.1/remote.json", false}};
    // Valid JSON whose top level is an array, so the fetch has to refuse it for its shape and not
    // for its syntax.
    data.Write("array.json", "[1, 2]");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RemoteConfigSettings s = FileSource();
        s.url = c.url;
        s.fetchFails = c.injected;
        auto config = Launch(s);
        EXPECT_EQ(FetchNow(*config), FetchStatus::Failure);
        EXPECT_EQ(config->LastFetchStatus(), FetchStatus::Failure);
        // Starts as true so that the check below passes only if the callback really ran and
        // reported false.
        bool activated = true;
        config->Activate([&](bool a) { activated = a; });
        config->Tick();
        EXPECT_FALSE(activated);
        EXPECT_EQ(config->GetInt("max_life"), 5);
    }
}

TEST_F(SimulatedRemoteConfigTest, FetchesOverHttpFromALocalServer) {
    LocalHttpServer server(document);
    RemoteConfigSettings s;
    s.url = server.Url("/config.json");
    s.latencySeconds = 0.0;
    auto config = Launch(s);
    const auto caller = std::this_thread::get_id();
    // Carries the id of the answering thread back to the test. The status is checked before the
    // promise is set, so that check has finished when the wait ends.
    std::promise<std::thread::id> answeredOn;
    config->Fetch([&](FetchStatus status) {
        EXPECT_EQ(status, FetchStatus::Success);
        answeredOn.set_value(std::this_thread::get_id());
    });
    EXPECT_NE(answeredOn.get_future().get(), caller);
    // One fetch makes exactly one request.
    EXPECT_EQ(server.Requests(), 1);
    config->Activate(nullptr);
    config->Tick();
    EXPECT_EQ(config->GetInt("max_life"), 7);
}

// A well-formed document of two megabytes: without a cap it would be taken, and a body without end would
// grow until memory ran out.
TEST_F(SimulatedRemoteConfigTest, BodyBeyondAMegabyteFailsTheFetch) {
    // The padding alone is 2097152 bytes, twice the limit of 1048576. The value 9 appears in
    // neither the defaults nor the shared document, so reading it would mean this body had been
    // accepted.
    LocalHttpServer server(R"({"max_life": 9, "pad": ")" + std::string(2 * 1024 * 1024, 'x') + "\"}");
    RemoteConfigSettings s;
    s.url = server.Url("/config.json");
    s.latencySeconds = 0.0;
    auto config = Launch(s);
    // Created before the fetch so that the message is logged while the capture is in place.
    engine::LogCapture log;
    EXPECT_EQ(FetchNow(*config), FetchStatus::Failure);
    EXPECT_TRUE(log.Contains("larger than 1048576 bytes"));
    config->Activate(nullptr);
    config->Tick();
    EXPECT_EQ(config->GetInt("max_life"), 5);
}

// A source that keeps delivering a byte at a time; curl's own timeout does not stop a file:// read.
TEST_F(SimulatedRemoteConfigTest, TimeoutBoundsATransferThatKeepsTrickling) {
    const std::filesystem::path pipe = data.path / "slow.json";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // With the signal ignored, a write to a pipe without a reader returns an error; put then gives
    // false and the writer's loop ends.
    auto* previousHandler = std::signal(SIGPIPE, SIG_IGN);  // the reader may leave first
    std::atomic<bool> stop{false};
    // Opening a pipe for writing blocks until someone opens it for reading, here the fetch, so the
    // writer needs a thread of its own.
    std::thread writer([&] {
        const int fd = ::open(pipe.c_str(), O_WRONLY);
        if (fd < 0) return;
        auto put = [fd](std::string_view text) { return ::write(fd, text.data(), text.size()) > 0; };
        // Ends as a whole document after five seconds, so a fetch that ignores its timeout succeeds.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        bool open = put(R"({"max_life": 9, "pad": ")");
        while (open && !stop && std::chrono::steady_clock::now() < end) {
            open = put("x");
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (open) put("\"}");
        ::close(fd);
    });
    RemoteConfigSettings s;
    s.url = "file://" + pipe.string();
    s.latencySeconds = 0.0;
    // Far below the writer's five seconds, so a timely failure and a completed transfer cannot be
    // confused.
    s.timeoutSeconds = 0.3;
    auto config = Launch(s);
    engine::LogCapture log;
    const FetchStatus status = FetchNow(*config);
    // The writer is stopped and joined before anything is checked, as it refers to locals of this
    // test. The old signal handler returns only after the join, when no more writes can happen.
    stop = true;
    writer.join();
    std::signal(SIGPIPE, previousHandler);
    EXPECT_EQ(status, FetchStatus::Failure);
    EXPECT_TRUE(log.Contains("took longer than 0.3 s"));
}

TEST_F(SimulatedRemoteConfigTest, DependencyCheckAnswersFromTheSettings) {
    for (bool available : {true, false}) {
        RemoteConfigSettings s = FileSource();
        s.dependenciesAvailable = available;
        auto config = Launch(s);
        std::promise<DependencyStatus> status;
        config->CheckDependencies([&](DependencyStatus d) { status.set_value(d); });
        EXPECT_EQ(status.get_future().get(),
                  available ? DependencyStatus::Available : DependencyStatus::Unavailable);
    }
}

TEST_F(SimulatedRemoteConfigTest, UnreadableStateFileStartsFromTheDefaults) {
    data.Write("remote_config.json", "{not json");
    auto config = Launch(FileSource());
    EXPECT_EQ(config->GetInt("max_life"), 5);
    ASSERT_EQ(FetchNow(*config), FetchStatus::Success);
    // Destroys the first configuration before the next launch reads the state file. The 7 read
    // there shows that the fetch replaced the broken text with a usable state.
    config.reset();
    EXPECT_EQ(Launch(FileSource())->GetInt("max_life"), 7);  // and the file is whole again
}

}  // namespace
}  // namespace platform
