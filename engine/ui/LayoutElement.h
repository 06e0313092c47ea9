#pragma once
// Overrides the sizes a layout group or a content size fitter reads from an element: minimum, preferred
// and flexible width and height (negative: not set, the element's own answer counts), or leaves the element
// out of its parent's layout. A component on a UI object.
#include "engine/scene/Component.h"

namespace engine {

class LayoutElement final : public Component {
  public:
    bool GetIgnoreLayout() const { return ignoreLayout; }
    void SetIgnoreLayout(bool value) { ignoreLayout = value; }
    float GetMinWidth() const { return minWidth; }
    void SetMinWidth(float value) { minWidth = value; }
    float GetMinHeight() const { return minHeight; }
    void SetMinHeight(float value) { minHeight = value; }
    float GetPreferredWidth() const { return preferredWidth; }
    void SetPreferredWidth(float value) { preferredWidth = value; }
    float GetPreferredHeight() const { return preferredHeight; }
    void SetPreferredHeight(float value) { preferredHeight = value; }
    float GetFlexibleWidth() const { return flexibleWidth; }
    void SetFlexibleWidth(float value) { flexibleWidth = value; }
    float GetFlexibleHeight() const { return flexibleHeight; }
    void SetFlexibleHeight(float value) { flexibleHeight = value; }

  private:
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
};

}  // namespace engine
