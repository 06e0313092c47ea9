#pragma once
// Gives the UI text of its object an outline sized from the font (a 60-point text gets 0.6) when it starts,
// and recolours it on request. A component beside an engine::Text.
#include <cstdint>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

class TextMeshProOutline : public engine::Component {
  public:
    float outlineSize = 0.75f;  // the width ChangerColor applies
    engine::Color outlineColor = engine::Color::White();
    engine::Ref<engine::Text> textMeshPro;

    // 8-bit channels, stored as 0..1 and applied with outlineSize.
    void ChangerColor(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);

  protected:
    void Start() override;
};
