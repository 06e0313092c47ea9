/*
 * Parses hexadecimal colour text into float components, rejecting a wrong length or a bad digit
 * before any conversion.
 */
#include "engine/math/Color.h"

namespace engine {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<Color> Color::ParseHtml(std::string_view text) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() != 3 && text.size() != 4 && text.size() != 6 && text.size() != 8) return std::nullopt;
    for (char c : text)
        if (HexDigit(c) < 0) return std::nullopt;
    // Two digits make one byte: "80" is 8 * 16 + 0 = 128, or about 0.502.
    auto pair = [&](size_t i) { return (HexDigit(text[i]) * 16 + HexDigit(text[i + 1])) / 255.0f; };
    if (text.size() <= 4) {
        // Multiplying by 17 repeats the digit, so "8" equals "88" (136) and "f" reaches the full
        // 255.
        auto single = [&](size_t i) { return HexDigit(text[i]) * 17 / 255.0f; };
        return Color(single(0), single(1), single(2), text.size() == 4 ? single(3) : 1.0f);
    }
    return Color(pair(0), pair(2), pair(4), text.size() == 8 ? pair(6) : 1.0f);
}

}  // namespace engine
