#pragma once
// The named sorting layers of canvases, drawn from the first to the last: "Default", "UI", "PopUp", "Vfx".
// A layer drawn later is in front and receives the pointer first. Static and fixed.
#include <string>
#include <string_view>

namespace engine {

class SortingLayer {
  public:
    static constexpr int Count = 4;
    // The layer's place in the drawing order; -1 for a name that is no layer.
    static int Find(std::string_view name);
    // The name at a place; "Default" outside 0..Count-1.
    static const std::string& NameOf(int value);
};

}  // namespace engine
