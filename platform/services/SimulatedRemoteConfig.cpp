/*
 * Serves configuration values from three layers: defaults set by the game, active values, and a
 * fetched document waiting to become active. Fetch downloads on the worker and fills the waiting
 * layer; Activate only queues a callback, and the next Tick makes the swap and answers. The
 * getters look in the active values, then in the defaults, and convert the stored text on each
 * read. The mutex guards the layers, which the worker and the callers share, and the active and
 * fetched ones are kept on disk.
 */
#include "platform/services/SimulatedRemoteConfig.h"

#include <curl/curl.h>

#include <nlohmann/json.hpp>

#include <chrono>

#include "engine/core/Log.h"
#include "platform/services/RemoteValueText.h"
#include "platform/services/detail/FileIo.h"

namespace platform {

namespace {

using nlohmann::json;

// Fetched values are written over by this, which reads as no number and no flag.
constexpr const char* wrongTypeText = "simulated wrong type";
constexpr const char* assetsToken = "${ASSETS}";

// curl's global setup belongs to the process, not to one service object, so it runs once however
// many are created.
std::once_flag curlInit;

// A configuration document is a few kilobytes; a megabyte leaves room and stops a body without end.
constexpr std::size_t kMaxBodyBytes = 1024 * 1024;

// What a transfer collects, and why it stopped early. curl's own timeout is not checked while a file://
// source keeps delivering, so the deadline is also checked here, on every piece and progress report.
struct Transfer {
    std::string body;
    // On the steady clock, so a change of the system time does not move it.
    std::chrono::steady_clock::time_point deadline;
    bool tooLarge = false;
    bool timedOut = false;

    // Once true it stays true, so RunFetch can still see the reason after curl has stopped.
    bool PastDeadline() {
        timedOut = timedOut || std::chrono::steady_clock::now() > deadline;
        return timedOut;
    }
};

// curl treats any return value other than the bytes offered as an error and stops. The size is
// tested before appending, so the body never passes the limit: with 1,048,000 bytes held, a piece
// of 1,000 would exceed 1,048,576 and is refused whole.
size_t AppendBody(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (transfer.body.size() + bytes > kMaxBodyBytes) {
        transfer.tooLarge = true;
        return 0;  // curl stops with a write error
    }
    if (transfer.PastDeadline()) return 0;
    transfer.body.append(data, bytes);
    return bytes;
}

// A nonzero return makes curl abort, which also ends a transfer that has stopped delivering
// pieces.
int CheckDeadline(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->PastDeadline() ? 1 : 0;
}

// The document as text values, the form the service keeps every value in.
std::optional<std::map<std::string, std::string, std::less<>>> ReadDocument(const std::string& body) {
    json root = json::parse(body, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return std::nullopt;
    std::map<std::string, std::string, std::less<>> values;
    for (auto it = root.begin(); it != root.end(); ++it) {
        const json& v = it.value();
        // A null counts as absent, so the default for that key applies.
        if (v.is_null()) continue;
        // Strings are taken without their quotes, anything else as its JSON text: 5 becomes "5",
        // true becomes "true", and a nested object stays JSON.
        values[it.key()] = v.is_string() ? v.get<std::string>() : v.dump();
    }
    return values;
}

json ToJson(const std::map<std::string, std::string, std::less<>>& values) {
    json object = json::object();
    for (const auto& [key, value] : values) object[key] = value;
    return object;
}

// Reads back what ToJson wrote, where values are strings; other entries are left out.
std::map<std::string, std::string, std::less<>> FromJson(const json& object) {
    std::map<std::string, std::string, std::less<>> values;
    if (!object.is_object()) return values;
    for (auto it = object.begin(); it != object.end(); ++it)
        if (it.value().is_string()) values[it.key()] = it.value().get<std::string>();
    return values;
}

}  // namespace

SimulatedRemoteConfig::SimulatedRemoteConfig(const RemoteConfigSettings& settings,
                                             std::filesystem::path dataFolder,
                                             std::filesystem::path assetsFolder)
    : settings(settings), file(std::move(dataFolder) / "remote_config.json"), url(settings.url) {
    std::call_once(curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    if (auto at = url.find(assetsToken); at != std::string::npos)
        url.replace(at, std::string_view(assetsToken).size(), assetsFolder.string());

    auto text = detail::ReadText(file);
    if (!text) return;
    json root = json::parse(*text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        engine::Log::Format("Remote configuration: {} does not parse; starting from the defaults",
                            file.string());
        return;
    }
    active = FromJson(root.value("active", json::object()));
    if (root.contains("fetched") && root["fetched"].is_object()) {
        // Fetched in an earlier run and not activated there: it takes effect now.
        active = FromJson(root["fetched"]);
        // fetched itself is still empty here, so this save drops the waiting document from the
        // file and the next run does not apply it again.
        std::lock_guard lock(mutex);
        SaveLocked();
    }
}

// Goes through the worker even without a delay, so the answer arrives the same way as that of
// Fetch.
void SimulatedRemoteConfig::CheckDependencies(std::function<void(DependencyStatus)> done) {
    const DependencyStatus status =
        settings.dependenciesAvailable ? DependencyStatus::Available : DependencyStatus::Unavailable;
    worker.Post(0.0, [done = std::move(done), status] { done(status); });
}

// Replaces the whole set, so a key missing from the new list loses its default; for a repeated key
// the last entry counts. The text form lets the getters treat defaults and remote values alike.
void SimulatedRemoteConfig::SetDefaults(const std::vector<std::pair<std::string, RemoteDefault>>& values) {
    std::lock_guard lock(mutex);
    defaults.clear();
    for (const auto& [key, value] : values) defaults[key] = RemoteValueText::FromDefault(value);
}

// RunFetch has released the mutex by the time done runs, so the callback may read values or the
// fetch status.
void SimulatedRemoteConfig::Fetch(std::function<void(FetchStatus)> done) {
    worker.Post(settings.latencySeconds, [this, done = std::move(done)] { done(RunFetch()); });
}

FetchStatus SimulatedRemoteConfig::RunFetch() {
    // The failure paths end here. They change only the status, so active values and a document
    // fetched earlier stay usable.
    auto finish = [this](FetchStatus status) {
        std::lock_guard lock(mutex);
        lastFetch = status;
        return status;
    };
    if (settings.fetchFails) {
        engine::Log::Write("Remote configuration: simulated fetch failure");
        return finish(FetchStatus::Failure);
    }
    CURL* curl = curl_easy_init();
    if (!curl) return finish(FetchStatus::Failure);
    Transfer transfer;
    transfer.deadline =
        std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                               std::chrono::duration<double>(settings.timeoutSeconds));
    char error[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // Data only: no other scheme, and HTTPS keeps its certificate checks (curl's defaults).
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "file,http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    // Makes HTTP statuses of 400 and above fail, so that an error page is not read as a
    // configuration.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    // The transfer runs on a worker thread, where curl must not use signals for its timeouts.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(settings.timeoutSeconds * 1000.0));
    // Stops early when the size is announced; AppendBody covers a body whose length is not known
    // beforehand.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxBodyBytes));
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, AppendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    // curl calls the progress function only when this is off.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, CheckDeadline);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    const CURLcode result = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    // The flags are checked before the general result, because a stop from AppendBody or
    // CheckDeadline reaches curl as a write or abort error, which would hide the real reason in
    // the log.
    if (result == CURLE_FILESIZE_EXCEEDED || transfer.tooLarge) {
        engine::Log::Format("Remote configuration: fetch failed: the document is larger than {} bytes",
                            kMaxBodyBytes);
        return finish(FetchStatus::Failure);
    }
    if (result == CURLE_OPERATION_TIMEDOUT || transfer.timedOut) {
        engine::Log::Format("Remote configuration: fetch failed: it took longer than {} s",
                            settings.timeoutSeconds);
        return finish(FetchStatus::Failure);
    }
    if (result != CURLE_OK) {
        // curl does not fill the buffer for every error, so the general text for the code stands
        // in.
        engine::Log::Format("Remote configuration: fetch failed: {}",
                            error[0] ? error : curl_easy_strerror(result));
        return finish(FetchStatus::Failure);
    }
    auto values = ReadDocument(transfer.body);
    if (!values) {
        engine::Log::Write("Remote configuration: the fetched document is not a JSON object; fetch failed");
        return finish(FetchStatus::Failure);
    }
    // Also adds a listed key that the document lacks, so the wrong type can be tried on any key.
    for (const std::string& key : settings.wrongTypeKeys) (*values)[key] = wrongTypeText;
    // Sets the status directly, because finish would lock the mutex already held here. Document
    // and status change under one lock, so a reader sees both or neither.
    std::lock_guard lock(mutex);
    engine::Log::Format("Remote configuration: fetched {} values", values->size());
    fetched = std::move(*values);
    lastFetch = FetchStatus::Success;
    SaveLocked();
    return FetchStatus::Success;
}

FetchStatus SimulatedRemoteConfig::LastFetchStatus() const {
    std::lock_guard lock(mutex);
    return lastFetch;
}

// The queue is not guarded by the mutex, so this and Tick belong on the same thread.
void SimulatedRemoteConfig::Activate(std::function<void(bool)> done) {
    activations.push_back(std::move(done));
}

void SimulatedRemoteConfig::Tick() {
    if (activations.empty()) return;
    bool activated = false;
    {
        std::lock_guard lock(mutex);
        // The fetched document replaces the active values as a whole; a key it no longer has falls
        // back to its default.
        if (fetched) {
            active = std::move(*fetched);
            fetched.reset();
            SaveLocked();
            activated = true;
        }
    }
    // Taken out of the member first, so a callback that calls Activate again queues for the next
    // Tick and does not alter the list being walked. All waiting callbacks get the same answer,
    // false if no document was waiting.
    auto done = std::move(activations);
    activations.clear();
    for (auto& d : done)
        if (d) d(activated);
}

// The caller must hold the mutex, since both layers are read here; locking again would deadlock.
void SimulatedRemoteConfig::SaveLocked() const {
    json root{{"active", ToJson(active)}};
    if (fetched) root["fetched"] = ToJson(*fetched);
    detail::WriteTextAtomic(file, root.dump(2));
}

// Returns a copy, so the text stays valid after the lock is released and the layers change.
std::optional<std::string> SimulatedRemoteConfig::Find(std::string_view key) const {
    std::lock_guard lock(mutex);
    if (auto it = active.find(key); it != active.end()) return it->second;
    // Reached only when the active values lack the key. An active text of the wrong type does not
    // fall back: with "simulated wrong type" active and a default of "5", GetInt reads the active
    // text and gives no value.
    if (auto it = defaults.find(key); it != defaults.end()) return it->second;
    return std::nullopt;
}

std::optional<std::string> SimulatedRemoteConfig::GetString(std::string_view key) const {
    return Find(key);
}

// No value can mean two things here and in the numeric getters: the key is unknown, or its text
// does not read as the type asked for.
std::optional<bool> SimulatedRemoteConfig::GetBool(std::string_view key) const {
    auto text = Find(key);
    return text ? RemoteValueText::ReadBool(*text) : std::nullopt;
}

std::optional<std::int64_t> SimulatedRemoteConfig::GetInt(std::string_view key) const {
    auto text = Find(key);
    return text ? RemoteValueText::ReadInt(*text) : std::nullopt;
}

std::optional<double> SimulatedRemoteConfig::GetDouble(std::string_view key) const {
    auto text = Find(key);
    return text ? RemoteValueText::ReadDouble(*text) : std::nullopt;
}

}  // namespace platform
