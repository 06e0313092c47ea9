#pragma once
// Small file helpers for the services' state files in the data folder.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform::detail {

std::optional<std::string> ReadText(const std::filesystem::path& path);
// Writes a sibling temporary file and renames it over the target, so a killed process leaves either the old
// or the new content, never half of one. Returns false (and logs) when the folder cannot be written.
bool WriteTextAtomic(const std::filesystem::path& path, std::string_view text);

}  // namespace platform::detail
