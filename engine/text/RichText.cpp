/*
 * Splits markup into visible code points and a parallel list of colours. Parse walks the decoded
 * text, lets ReadTag try each '<', and keeps the open colours on a stack whose top applies to the
 * characters that follow.
 */
#include "engine/text/RichText.h"

#include "engine/text/Utf8.h"

namespace engine {

namespace {

// Reads a colour tag starting at i ('<'); returns its length in code points, 0 when it is not one.
size_t ReadTag(const std::u32string& s, size_t i, std::optional<Color>& open, bool& close) {
    // In "<b <#FF0000>" the first '<' reaches to the only '>' and is no valid tag, so it stays
    // literal; the second is then tried on its own.
    size_t end = s.find(U'>', i);
    if (end == std::u32string::npos) return 0;
    std::string tag = Utf8::Encode(std::u32string_view(s).substr(i + 1, end - i - 1));
    close = false;
    open.reset();
    if (tag == "/color") {
        close = true;
        return end - i + 1;
    }
    std::string_view value;
    if (tag.rfind("color=", 0) == 0)
        value = std::string_view(tag).substr(6);
    else if (!tag.empty() && tag[0] == '#')
        value = tag;
    else
        return 0;
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    // A colour that does not parse yields length 0, which leaves the tag in the text.
    open = Color::ParseHtml(value);
    return open ? end - i + 1 : 0;
}

}  // namespace

RichText RichText::Parse(std::string_view markup, bool richText) {
    RichText out;
    std::u32string s = Utf8::Decode(markup);
    out.text.reserve(s.size());
    std::vector<Color> stack;
    for (size_t i = 0; i < s.size();) {
        if (richText && s[i] == U'<') {
            std::optional<Color> open;
            bool close = false;
            if (size_t len = ReadTag(s, i, open, close)) {
                if (close) {
                    // A "</color>" with nothing open is still removed from the text.
                    if (!stack.empty()) stack.pop_back();
                } else {
                    stack.push_back(*open);
                }
                i += len;
                continue;
            }
        }
        out.text.push_back(s[i]);
        // Pushed together with the code point, so text and color keep equal lengths and share
        // indices.
        out.color.push_back(stack.empty() ? std::nullopt : std::optional<Color>(stack.back()));
        ++i;
    }
    return out;
}

}  // namespace engine
