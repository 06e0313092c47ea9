#pragma once
// Text with colour spans, parsed from markup: "<color=#RRGGBBAA>...</color>", "<color=#RRGGBB>", and the
// short form "<#RRGGBB>" closed by "</color>". Spans nest; anything else that looks like a tag stays literal
// text.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

struct RichText {
    std::u32string text;                      // the visible code points, tags removed
    std::vector<std::optional<Color>> color;  // per code point; empty = the text's own colour

    static RichText Parse(std::string_view markup, bool richText = true);
};

}  // namespace engine
