#pragma once
// A bubble that pops in with a text and pops away at the next tap once it is fully shown. A component on
// the bubble's object; its text sits on the first object below it.
#include <string>

#include "engine/scene/Component.h"

class ToolTip : public engine::Component {
  public:
    std::string canvasLayer;  // empty: the bubble's canvas keeps its sorting
    int sortingOrder = 0;
    bool isShow = false;  // fully shown: a tap hides it

    // Activates and scales the bubble in (0.3 s); an empty content keeps the text it has.
    void ShowToolTip(const std::string& content);
    // Only when fully shown: scales it out (0.3 s), then deactivates it.
    void HideToolTip();

  protected:
    void Start() override;
    void Update() override;
};
