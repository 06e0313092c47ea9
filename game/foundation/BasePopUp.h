#pragma once
// The smaller popup animation: a dimming mask, a body that pops in and out, and a close button image that
// fades in once the body is up. A request made while an animation runs is dropped, its action with it.
// A component on the popup's root object; the chest reward popup derives from it.
#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/UiImage.h"

class BasePopUp : public engine::Component {
  public:
    BasePopUp() = default;
    // A copy keeps the settings; its references are pointed at the copy's own objects.
    BasePopUp(const BasePopUp& other);

    engine::Ref<engine::UiImage> mask;
    engine::Ref<engine::GameObject> main;
    engine::Ref<engine::UiImage> btnClose;

    // The action (may be empty) runs when the body has popped in (0.35 s).
    void ShowPopUp(std::function<void()> onPopupShown = {});
    // The action (may be empty) runs when the mask has faded out (0.6 s); then the object is deactivated.
    void HidePopup(std::function<void()> onPopupHidden = {});

    bool IsAnimating() const { return isAnim; }

  protected:
    void RemapReferences(const engine::CloneMap& map) override;

  private:
    bool isAnim = false;
};
