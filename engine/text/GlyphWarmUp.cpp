#include "engine/text/GlyphWarmUp.h"

#include "engine/text/RichText.h"
#include "engine/text/TextLayout.h"

namespace engine {

bool GlyphWarmUp::Step(std::chrono::microseconds budget) {
    const auto end = std::chrono::steady_clock::now() + budget;
    // The atlas keeps glyphs at one base size, so the layout's size and box do not matter.
    const TextLayoutSettings settings;
    do {
        if (IsDone()) break;
        LayoutText(RichText::Parse(texts[next++]), settings);
    } while (std::chrono::steady_clock::now() < end);
    return IsDone();
}

}  // namespace engine
