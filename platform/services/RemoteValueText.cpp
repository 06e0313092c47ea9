/*
 * Turns typed defaults into text and reads text back as a type, giving nullopt unless the whole
 * text fits it.
 */
#include "platform/services/RemoteValueText.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace platform {

std::string RemoteValueText::FromDefault(const RemoteDefault& value) {
    struct Visitor {
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(std::int64_t i) const { return std::to_string(i); }
        // The shortest text that reads back as the same double.
        std::string operator()(double d) const { return fmt::format("{}", d); }
    };
    return std::visit(Visitor{}, value);
}

std::optional<bool> RemoteValueText::ReadBool(std::string_view text) {
    std::string lower(text);
    // The unsigned char parameter matters: tolower is undefined for negative values other than
    // EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "true" || lower == "1") return true;
    if (lower == "false" || lower == "0") return false;
    return std::nullopt;
}

std::optional<std::int64_t> RemoteValueText::ReadInt(std::string_view text) {
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so "3600.5" leaves end at the dot and
    // is refused. Leading spaces, a plus sign and numbers beyond 64 bits fail too.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

std::optional<double> RemoteValueText::ReadDouble(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::string copy(text);
    char* end = nullptr;
    double value = std::strtod(copy.c_str(), &end);
    // Refuses trailing text such as "1.5x", and "nan", "inf" or "1e999", which strtod reads as
    // non-finite.
    if (end != copy.c_str() + copy.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace platform
