#pragma once
// UTF-8 to code points and back. Invalid bytes decode to U+FFFD, one per bad byte, so nothing is dropped
// silently.
#include <string>
#include <string_view>

namespace engine::Utf8 {

std::u32string Decode(std::string_view text);
std::string Encode(std::u32string_view text);
void Append(std::string& out, char32_t codePoint);

}  // namespace engine::Utf8
