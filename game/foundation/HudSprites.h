#pragma once
// The level screen's drawn pictures: rounded panels for sliced images and their soft shadows, discs, the
// goal tick, the timer's clock face and rounded plates for the slot bar. Drawn in code (no art files) once
// per process and shared; main thread only.
#include <memory>

#include "engine/math/Color.h"
#include "engine/render/Sprite.h"

class HudSprites {
  public:
    // Sliced panels: 128 px squares whose corners (PanelBorder px) keep their shape at any size.
    static constexpr float PanelBorder = 48;
    // White rounded panel, tinted by the image colour.
    static std::shared_ptr<engine::Sprite> Panel();
    // The same panel with its colour baked in, so a sprite swap changes the colour (the timer fills).
    static std::shared_ptr<engine::Sprite> PanelOf(engine::Color color);
    // A panel whose edge fades over 40 px: drop shadows and glows.
    static std::shared_ptr<engine::Sprite> Shadow();
    static std::shared_ptr<engine::Sprite> Disc();
    // A white tick on a green disc.
    static std::shared_ptr<engine::Sprite> Tick();
    // A white clock face with a rim and two hands.
    static std::shared_ptr<engine::Sprite> Clock();
    // A world sprite of width x height units (64 px a unit) with round corners of radius units, in colour;
    // feather > 0 fades the edge over that many units (a shadow).
    static std::shared_ptr<engine::Sprite> Plate(float width, float height, float radius, engine::Color color,
                                                 float feather = 0);
};
