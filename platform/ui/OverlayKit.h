#pragma once
// Builders of the service overlays' UI: a top-most root canvas that lives across scene loads, rectangles,
// rounded images with soft shadows, labels and pill buttons in one look. Static; main thread only, with a
// SceneManager and an active scene.
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/CanvasScaler.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Text;
class Transform;
class UiImage;
}  // namespace engine

namespace platform {

struct LabelStyle {
    float fontSize = 44;
    engine::Color color = engine::Color::White();
    engine::Color outline = engine::Color::Clear();
    float outlineWidth = 0;  // 0..1 of the distance field's reach; the same colour as the face reads bolder
    bool wrap = false;
};

class OverlayKit {
  public:
    // Sorting layer of every service overlay: drawn over the game's UI, pop-ups and effects.
    static constexpr const char* sortingLayer = "Vfx";

    // A root overlay canvas with a raycaster, kept across scene loads. ScaleWithScreenSize lays it out at
    // 1080x1920 (the phone the game is made for), ConstantPixelSize in screen pixels.
    static engine::GameObject& RootCanvas(const std::string& name, int sortingOrder,
                                          engine::CanvasScaleMode mode);
    // Turns an event system on when none is, so the overlay's buttons take the pointer before the game
    // has made one; it lives across scene loads.
    static void EnsureEventSystem();

    // A child rectangle: anchored at anchor (0..1 of the parent), its pivot there too, offset by position.
    static engine::RectTransform& Rect(const std::string& name, engine::Transform& parent,
                                       engine::Vector2 anchor, engine::Vector2 position,
                                       engine::Vector2 size);
    // A child filling its parent, less inset on every side.
    static engine::RectTransform& Stretch(const std::string& name, engine::Transform& parent,
                                          float inset = 0);

    static engine::UiImage& Fill(engine::RectTransform& rect, engine::Color color);
    // A rounded image of corner radius (canvas units) filling rect.
    static engine::UiImage& Rounded(engine::RectTransform& rect, int radius, engine::Color color);
    // A soft shadow under rect's shape, drawn before it (a sibling placed just below it in order, offset
    // down by drop); the pointer passes through.
    static engine::UiImage& ShadowBehind(engine::RectTransform& rect, int radius, int blur, float drop,
                                         engine::Color color);
    static engine::Text& Label(engine::RectTransform& rect, std::string text, const LabelStyle& style);

    // A pill with a darker lip under it, a centred label, the press colour and a press scale. The button
    // object is the pill; its onClick is the caller's to subscribe.
    static engine::Button& PillButton(const std::string& name, engine::Transform& parent,
                                      engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                                      engine::Color color, std::string label, const LabelStyle& style);
};

}  // namespace platform
