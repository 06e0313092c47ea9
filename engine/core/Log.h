#pragma once
// Free-text logging to stderr and, once the app names one, a log file; debugging lines begin with "XXX ".
// Safe from any thread. Sinks let tests read what was logged.
#include <fmt/format.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log {
  public:
    using Sink = std::function<void(std::string_view line)>;
    using SinkId = std::uint64_t;

    static void Write(std::string_view line);
    template <typename... Args>
    static void Format(fmt::format_string<Args...> format, Args&&... args) {
        Write(fmt::format(format, std::forward<Args>(args)...));
    }

    // Appends every later line to this file; an empty path closes it. Returns false when it cannot open.
    static bool SetFile(const std::string& path);
    // Silences stderr (tests that provoke errors on purpose); sinks and the file still get every line.
    static void SetQuiet(bool quiet);

    static SinkId AddSink(Sink sink);
    static void RemoveSink(SinkId id);
};

// Collects every line logged while it lives; for tests.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Lines() const;
    bool Contains(std::string_view fragment) const;
    size_t Count(std::string_view fragment) const;

  private:
    Log::SinkId id;
    struct Store;
    std::shared_ptr<Store> store;
};

}  // namespace engine
