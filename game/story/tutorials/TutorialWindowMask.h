#pragma once
// A darkening with a clear window: four dark sides around a screen rect, so an object on the board shows
// and takes taps through it while the rest of the screen is dark and swallows them. A component on a
// full-screen rect of a tutorial template.
#include <array>
#include <string>

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class RectTransform;
class Transform;
}  // namespace engine

class TutorialWindowMask final : public engine::Component {
  public:
    std::array<engine::Ref<engine::RectTransform>, 4> sides;  // bottom, top, left, right

    // A full-screen mask at alpha, its window closed.
    static TutorialWindowMask& Build(const std::string& name, engine::Transform& parent, float alpha);
    // The window between two screen points (pixels), clamped to the screen.
    void SetWindow(engine::Vector2 a, engine::Vector2 b);
};
