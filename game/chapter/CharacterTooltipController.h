#pragma once
// A small world-space tooltip beside a chapter scene's character, popped and put away by its animation's
// events. A component of the chapter scene, on the tooltip's own object.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/WorldText.h"

class CharacterTooltipController : public engine::Component {
  public:
    engine::Ref<engine::WorldText> txtContent;

    // Shows the object with that text and scales it up to 1 over 0.25 s.
    void ShowTooltip(const std::string& content);
    // Scales it down to 0 over 0.25 s, then hides the object.
    void HideTooltip();
};
