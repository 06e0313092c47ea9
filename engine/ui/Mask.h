#pragma once
// Clips the UI below it to its own rectangle (a scissor rectangle on the screen, so a rotated mask clips
// to its bounding box). Its object's graphic draws only when showMaskGraphic is on; it still takes the
// pointer. A component on a UI object, usually beside an image.
#include "engine/scene/Component.h"

namespace engine {

class Mask final : public Component {
  public:
    bool GetShowMaskGraphic() const { return showMaskGraphic; }
    void SetShowMaskGraphic(bool value) { showMaskGraphic = value; }

  private:
    bool showMaskGraphic = true;
};

}  // namespace engine
