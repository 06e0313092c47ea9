#pragma once
// What the two continue offers share: the free button of the first use ever, the coin button with its
// price, the advert button, and the close that goes through the lose warning to the failed end. Each
// offer is loaded by address into the end router and removes itself when it is done.
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/foundation/PopUpShell.h"
#include "game/level_screens/GamePopupSimple.h"
#include "game/level_screens/YouWillLosePopup.h"

class ContinueOffer : public GamePopupSimple {
  public:
    engine::Ref<engine::GameObject> free;
    engine::Ref<engine::GameObject> paid;
    engine::Ref<engine::Text> txtCost;
    engine::Ref<engine::GameObject> main;  // the offer's body, hidden while the lose warning shows
    engine::Ref<YouWillLosePopup> youWillLosePopup;

    struct Buttons {
        engine::Button* freeButton = nullptr;
        engine::Button* payButton = nullptr;
        engine::Button* watchButton = nullptr;
        engine::Button* closeButton = nullptr;
        engine::Button* warningCloseButton = nullptr;
    };
    // Fills the template's body for this offer (message and the continue it gives) and returns the buttons
    // to bind: "btnFree", "btnPay", "btnWatch", the shell's "BtnClose" and the
    // warning's "btnCloseWarning".
    Buttons BuildBody(PopUpShell& shell, const std::string& message, const std::string& action);

  protected:
    // Shows the free button the first time ever (firstUseKey absent), else the price.
    void ShowPrice(const char* firstUseKey, int cost);
    // The first close starts the lose warning; a close while it appears does nothing. True when the warning
    // is fully shown, so this close gives the level up.
    bool WarningAnswersClose();
    void StartWarning();
    void DestroyInstance();

    bool isDone = false;  // a continue or the give-up is under way: further taps do nothing
};
