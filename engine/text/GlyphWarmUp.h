#pragma once
// Lays texts out ahead of the screens that will show them, a slice of time per step, so their glyphs are
// rasterised into the shared atlas before a screen's first frame would rasterise them cold. Main thread only.
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class GlyphWarmUp {
  public:
    explicit GlyphWarmUp(std::vector<std::string> texts) : texts(std::move(texts)) {}

    // Lays out the next texts (rich-text markup) with the default font until `budget` is spent, at least one;
    // true once every text is done.
    bool Step(std::chrono::microseconds budget);
    bool IsDone() const { return next >= texts.size(); }

  private:
    std::vector<std::string> texts;
    std::size_t next = 0;
};

}  // namespace engine
