/*
 * Sends each line to stderr, the log file and the sinks in turn under one mutex, so lines from
 * different threads do not mix. LogCapture is a sink that copies lines into a store with its own
 * mutex. Sinks run while the log's mutex is held, so one that logs or adds or removes a sink would
 * lock it twice.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>
#include <unordered_map>

namespace engine {

namespace {

struct LogState {
    std::mutex mutex;
    std::FILE* file = nullptr;
    bool quiet = false;
    Log::SinkId nextSink = 1;
    std::unordered_map<Log::SinkId, Log::Sink> sinks;
};

LogState& State() {
    // Built on first use, so logging also works from another file's static initializers.
    static LogState state;
    return state;
}

}  // namespace

void Log::Write(std::string_view line) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (!s.quiet) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
    if (s.file) {
        std::fwrite(line.data(), 1, line.size(), s.file);
        std::fputc('\n', s.file);
        // Flushed per line so a crash does not lose the last ones.
        std::fflush(s.file);
    }
    for (auto& [id, sink] : s.sinks) sink(line);
}

bool Log::SetFile(const std::string& path) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // The old file closes first, so a failed open leaves no log file at all.
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    if (path.empty()) return true;
    s.file = std::fopen(path.c_str(), "a");
    return s.file != nullptr;
}

void Log::SetQuiet(bool quiet) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.quiet = quiet;
}

Log::SinkId Log::AddSink(Sink sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    SinkId id = s.nextSink++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(SinkId id) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.erase(id);
}

struct LogCapture::Store {
    mutable std::mutex mutex;
    std::vector<std::string> lines;
};

LogCapture::LogCapture() : store(std::make_shared<Store>()) {
    // The sink shares ownership of the store, and copies each line because the view is only good
    // during the call.
    id = Log::AddSink([s = store](std::string_view line) {
        std::lock_guard lock(s->mutex);
        s->lines.emplace_back(line);
    });
}

LogCapture::~LogCapture() {
    Log::RemoveSink(id);
}

std::vector<std::string> LogCapture::Lines() const {
    std::lock_guard lock(store->mutex);
    return store->lines;
}

bool LogCapture::Contains(std::string_view fragment) const {
    return Count(fragment) > 0;
}

// Counts lines, not occurrences: a line holding the fragment twice adds one.
size_t LogCapture::Count(std::string_view fragment) const {
    std::lock_guard lock(store->mutex);
    size_t n = 0;
    for (const auto& line : store->lines)
        if (line.find(fragment) != std::string::npos) ++n;
    return n;
}

}  // namespace engine
