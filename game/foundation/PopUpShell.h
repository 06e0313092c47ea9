#pragma once
// The common frame of a popup template in the game's look: a root canvas on the "PopUp" layer with a
// PopUpAnimation, a full-screen dimming backdrop with a button (the animation enables it once the popup is
// up), and the body: a cream panel, a red title ribbon and a round close button. Builders of popup
// templates start from it and bind the buttons; the template is detached until instantiated.
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/scene/GameObject.h"
#include "game/foundation/UiSprites.h"

namespace engine {
class Button;
class RectTransform;
class Text;
class Transform;
class UiImage;
}  // namespace engine
class PopUpAnimation;

struct PopUpShell {
    std::unique_ptr<engine::GameObject> root;
    PopUpAnimation* animation = nullptr;
    engine::Button* backdrop = nullptr;
    engine::RectTransform* body = nullptr;  // the panel; puMain
    engine::Text* title = nullptr;
    engine::Button* close = nullptr;

    // bodySize in canvas units of the 1080x1920 reference. isLoadByAddressable is set: templates are
    // instantiated by address.
    static PopUpShell Build(const std::string& name, const std::string& titleText, engine::Vector2 bodySize);
    // A detached template root: a canvas on the popups' layer scaled from the 1080x1920 reference, taking
    // the pointer when asked.
    static std::unique_ptr<engine::GameObject> Root(const std::string& name, bool takesPointer);

    // --- parts for the body's contents; positions are offsets from the parent's centre
    static engine::RectTransform& Rect(const std::string& name, engine::Transform& parent,
                                       engine::Vector2 position, engine::Vector2 size);
    // Hung from the parent's top centre, its own top edge top units down: rows of a list.
    static engine::RectTransform& TopRect(const std::string& name, engine::Transform& parent, float x,
                                          float top, engine::Vector2 size);
    static engine::UiImage& Image(const std::string& name, engine::Transform& parent, const UiSprite& sprite,
                                  engine::Vector2 position, engine::Vector2 size);
    // White with a dark outline unless a colour is given; centred, one line.
    static engine::Text& Label(const std::string& name, engine::Transform& parent, std::string text,
                               engine::Vector2 position, engine::Vector2 size, float fontSize,
                               engine::Color color = engine::Color::White());
    // A pill (one of the three button sprites) with a label and the standard press behaviour.
    static engine::Button& PillButton(const std::string& name, engine::Transform& parent,
                                      const UiSprite& sprite, std::string text, engine::Vector2 position,
                                      engine::Vector2 size);
};
