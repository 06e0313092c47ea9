#pragma once
// Fits its rectangle to the screen's safe area once, when it starts, by anchors. A component on a
// full-screen UI root.
#include "engine/scene/Component.h"

class SafeAreaFilterRoot : public engine::Component {
  protected:
    void Start() override;
};
