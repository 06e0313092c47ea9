/*
 * Reads whole files and replaces them through a temporary, byte for byte in both directions
 * because the streams are binary.
 */
#include "platform/services/detail/FileIo.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"

namespace platform::detail {

std::optional<std::string> ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that can't be opened gives nullopt, whereas an empty one gives an empty string.
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool WriteTextAtomic(const std::filesystem::path& path, std::string_view text) {
    std::filesystem::path temp = path;
    temp += ".tmp";
    std::error_code error;
    // A half-written or unrenamed temporary would sit in the player's folder for good.
    auto fail = [&](std::string message) {
        engine::Log::Write(message);
        std::filesystem::remove(temp, error);
        return false;
    };
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return fail(fmt::format("Cannot write {}", temp.string()));
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Closing flushes the buffer, so the check below also catches a write that fails only
        // then, such as on a full disk.
        out.close();
        if (!out) return fail(fmt::format("Cannot write {}", temp.string()));
    }
    std::filesystem::rename(temp, path, error);
    // The message is built before fail runs, whose remove overwrites error.
    if (error) return fail(fmt::format("Cannot replace {}: {}", path.string(), error.message()));
    return true;
}

}  // namespace platform::detail
