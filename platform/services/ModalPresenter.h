#pragma once
// Draws the services' modal dialogs (the consent form, the privacy options, a purchase confirmation: a title,
// a text and two buttons) and their notices. The UI implements it later; HeadlessModalPresenter serves
// headless runs and tests. Owned by the runtime; outlives the services that call it. Main thread only.
#include <functional>
#include <string>
#include <string_view>

namespace platform {

struct ModalRequest {
    std::string title;
    std::string text;
    std::string acceptLabel;
    std::string declineLabel;
};

class ModalPresenter {
  public:
    virtual ~ModalPresenter() = default;
    // Shows the dialog until one button is pressed, then calls answer once (true for accept), on the main
    // thread, now or on a later frame.
    virtual void Ask(const ModalRequest& request, std::function<void(bool accepted)> answer) = 0;
    // A one-line message the player dismisses; it answers nothing.
    virtual void Notice(std::string_view text) = 0;
};

}  // namespace platform
