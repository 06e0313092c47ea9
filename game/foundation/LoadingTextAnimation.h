#pragma once
// Animates a loading label by cycling one to three trailing dots after its base text while enabled; switched
// off, the label keeps its base text. A component on the label's object; the text it drives is found there.
#include <string>

#include "engine/scene/Component.h"

class LoadingTextAnimation : public engine::Component {
  public:
    float secondsPerStep = 0.35f;  // unscaled, so a paused game still shows life

  protected:
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

  private:
    void Apply();

    std::string baseText;
    float elapsed = 0;
    int dots = 0;
};
