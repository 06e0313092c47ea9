#pragma once
// Shows a popup (its dimming backdrop fades in, its body pops to full size) and closes it (the body goes at
// once, the backdrop fades out, then the popup is deactivated and, on request, destroyed or released). The
// end of every close raises UiManager's close flag. A component on a popup's root object; subclasses call
// its operations directly and replace its hooks with their own.
#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"

class PopUpAnimation : public engine::Component {
  public:
    PopUpAnimation() = default;
    // A copy keeps the settings; its references are pointed at the copy's own objects.
    PopUpAnimation(const PopUpAnimation& other);

    // --- set on the template
    engine::Ref<engine::UiImage> background;  // the dimming backdrop; every popup has one
    engine::Ref<engine::GameObject> puMain;   // the body, under the root object
    bool isLoadByAddressable = false;         // made by address: a close with destroy releases it

    // Starts the show; returns at once.
    void ShowPopUp();
    // Starts the close; a close already running ignores the request. The action (may be empty) runs at the
    // end, with the close flag already raised and before the popup is disposed of.
    void ClosePopUp(bool isDestroy, std::function<void()> action = {});

    // Whether a close is running.
    bool IsClosing() const { return isCLick; }
    engine::Button* GetBackgroundButton() const { return btnCloseInBackGround.Get(); }

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const engine::CloneMap& map) override;

  private:
    void FinishClose(bool isDestroy, const std::function<void()>& action);

    engine::Ref<engine::Button> btnCloseInBackGround;  // usable only while the popup is fully shown
    bool isCLick = false;
};
