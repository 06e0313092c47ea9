#pragma once
// Sets its canvas's scale factor from the screen size: with ScaleWithScreenSize the canvas is laid out at
// the reference resolution and scaled to the screen, matching its width (0), its height (1) or a blend
// (in log space, so 0.5 splits a doubling evenly). A component on a root canvas's object.
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"

namespace engine {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class CanvasScaler final : public Component {
  public:
    CanvasScaleMode GetUiScaleMode() const { return mode; }
    void SetUiScaleMode(CanvasScaleMode value) { mode = value; }
    Vector2 GetReferenceResolution() const { return referenceResolution; }
    void SetReferenceResolution(Vector2 value) { referenceResolution = value; }
    float GetMatchWidthOrHeight() const { return match; }
    void SetMatchWidthOrHeight(float value) { match = value < 0 ? 0 : (value > 1 ? 1 : value); }
    // ConstantPixelSize only.
    float GetScaleFactor() const { return scaleFactor; }
    void SetScaleFactor(float value) { scaleFactor = value > 0 ? value : 1; }

    // Screen pixels per canvas unit for a screen of this size.
    float ComputeScaleFactor(float screenWidth, float screenHeight) const;

  private:
    CanvasScaleMode mode = CanvasScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1080, 1920};
    float match = 0;
    float scaleFactor = 1;
};

}  // namespace engine
