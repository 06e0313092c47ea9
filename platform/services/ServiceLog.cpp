#include "platform/services/ServiceLog.h"

#include <fstream>

#include "engine/core/Log.h"

namespace platform {

ServiceLog::ServiceLog(std::filesystem::path file, std::size_t keptInMemory)
    : file(std::move(file)), kept(keptInMemory == 0 ? 1 : keptInMemory) {}

void ServiceLog::Append(std::string jsonLine) {
    std::lock_guard lock(mutex);
    // Opened per line: service events are a few per minute, and a line must survive a killed process.
    std::ofstream out(file, std::ios::app | std::ios::binary);
    out << jsonLine << '\n';
    out.flush();
    if (!out && !writeFailed) {
        writeFailed = true;
        engine::Log::Format("Cannot append to the service log {}", file.string());
    }
    recent.push_back(std::move(jsonLine));
    while (recent.size() > kept) recent.pop_front();
}

std::vector<std::string> ServiceLog::Recent() const {
    std::lock_guard lock(mutex);
    return {recent.begin(), recent.end()};
}

}  // namespace platform
