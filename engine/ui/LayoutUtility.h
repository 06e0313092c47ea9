#pragma once
// The sizes layouts read from an element, per axis (0 width, 1 height): a LayoutElement's value where it
// sets one, else a layout group's computed size, else the graphic's natural size (text, sprite), else 0.
// The preferred size is never below the minimum.
namespace engine {

class RectTransform;

class LayoutUtility {
  public:
    static float GetMinSize(const RectTransform& rect, int axis);
    static float GetPreferredSize(const RectTransform& rect, int axis);
    static float GetFlexibleSize(const RectTransform& rect, int axis);
    // Left out of its parent's layout (inactive, or a LayoutElement says so).
    static bool IsIgnored(const RectTransform& rect);
};

}  // namespace engine
