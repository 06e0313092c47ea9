#pragma once
// The parts every tutorial template is made of, in the game's look: an overlay canvas above the HUD and
// the popups, full-screen groups and darkening, a caption, a pointing hand that stays above lifted widgets
// and a continue button. Template builders compose them; positions are in the 1080x1920 reference units.
#include <memory>
#include <string>

#include "engine/math/Vector2.h"
#include "engine/scene/GameObject.h"

namespace engine {
class Button;
class CanvasGroup;
class RectTransform;
class Text;
class Transform;
class UiImage;
}  // namespace engine

namespace TutorialOverlay {

// The "PopUp" order tutorials draw at: above every popup, below the "Vfx" layer widgets are lifted to.
inline constexpr int kSortingOrder = 50;
// How dark the overlay makes what it does not teach. The UI blends in linear light, where 0.85 black
// leaves a screen at about 40% of its brightness; 0.95 leaves about a quarter, dark enough to tell.
inline constexpr float kDarkening = 0.95f;

// A detached template root: an overlay canvas that takes the pointer.
std::unique_ptr<engine::GameObject> Root(const std::string& name);
// A full-screen rect under parent.
engine::RectTransform& FullScreen(const std::string& name, engine::Transform& parent);
// A full-screen canvas group, inactive until its tutorial shows it.
engine::CanvasGroup& Group(const std::string& name, engine::Transform& parent);
// Full-screen black at alpha; it swallows the taps it covers.
engine::UiImage& Darkening(const std::string& name, engine::Transform& parent, float alpha);
// A cream panel with a wrapped line of text: the string of the table "Zorv" at key, or, without a key,
// whatever the tutorial writes into it. Returns the text.
engine::Text& Caption(engine::Transform& parent, engine::Vector2 position, std::string key = {});
// A pointing hand on a canvas of its own above lifted widgets; taps go through it.
engine::RectTransform& Hand(engine::Transform& parent, engine::Vector2 position);
engine::Button& ContinueButton(engine::Transform& parent, engine::Vector2 position);
// A small endless nudge of a hand towards what it points at; it dies with its object.
void Pulse(engine::Transform& t);

// The rect's centre on a screen point (pixels, as the pointer and the camera count them). Its parent must
// cover the screen.
void PlaceAtScreenPoint(engine::RectTransform& rect, engine::Vector2 screen);
// The screen point (pixels) at the centre of a UI element.
engine::Vector2 ScreenCentre(const engine::RectTransform& rect);

}  // namespace TutorialOverlay
