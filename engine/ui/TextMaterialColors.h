#pragma once
// The named material colours a text keeps for callers that set them by property name. The SDF face and
// outline colours are the text's own; any other name is only remembered, so reading it back agrees.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

class TextMaterialColors {
  public:
    void Set(std::string_view property, const Color& value) {
        for (auto& [name, colour] : colors)
            if (name == property) {
                colour = value;
                return;
            }
        colors.emplace_back(std::string(property), value);
    }
    // Clear when never set.
    Color Get(std::string_view property) const {
        for (const auto& [name, colour] : colors)
            if (name == property) return colour;
        return Color::Clear();
    }

  private:
    std::vector<std::pair<std::string, Color>> colors;
};

}  // namespace engine
