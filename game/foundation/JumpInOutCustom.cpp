#include "game/foundation/JumpInOutCustom.h"

using engine::Ease;

namespace {

// What both presets share: only the scale (and rotation) channels move, a release while shown first
// presses, and enabling the object shows it at once.
ShowHideSettings PresetBase() {
    ShowHideSettings s;
    s.hideDuration = 0.2f;
    s.scaleEnabled = true;
    s.maxScale = 1;
    s.showScaleEase = Ease::OutElastic;
    s.hideScaleEase = engine::kDefaultEase;
    s.fadeEnabled = false;
    s.shakeEnabled = false;
    s.shakeStrength = 0.1f;
    s.shakeVibrato = 10;
    s.shakeRandomness = 90;
    s.showShakeEase = Ease::InOutQuad;
    s.hideShakeEase = Ease::InOutQuad;
    s.displayTime = 0;
    s.hideBeforeShow = true;
    s.shownOnEnable = true;
    return s;
}

}  // namespace

void JumpInOutCustom::SetSimpleAnim() {
    ShowHideSettings s = PresetBase();
    s.minScale = 0.95f;
    s.showDuration = 0.8f;
    s.rotationEnabled = false;
    settings = s;
}

void JumpInOutCustom::SetSimple2Anim() {
    ShowHideSettings s = PresetBase();
    s.minScale = 0.5f;
    s.showDuration = 1.0f;
    s.rotationEnabled = true;
    s.showStartAngle = 0;
    s.showEndAngle = 0;
    s.hideMinAngle = -15;
    s.hideMaxAngle = 15;
    s.showRotationEase = engine::kDefaultEase;
    s.hideRotationEase = engine::kDefaultEase;
    settings = s;
}
