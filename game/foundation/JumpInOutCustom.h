#pragma once
// The press animator of the standard buttons: the show/hide animator with two presets of its settings.
// A hide is the press, a show the release. A component beside KqButton on a button object.
#include "game/foundation/ShowHideAnimator.h"

class JumpInOutCustom : public ShowHideAnimator {
  public:
    // Press to 95 % over 0.2 s, release back to full size over 0.8 s with an elastic swell.
    void SetSimpleAnim();
    // Press to half size turned up to 15 degrees either way, release over 1 s.
    void SetSimple2Anim();
};
