#pragma once
// The standard behaviour of the screens' and popups' buttons: each click gives a haptic tap and the click
// sound, may lock the button for a short cool-down or for good after one click, and the press animates
// (the button shrinks while held and springs back on release). One more listener of the button's click
// event: it never stops the actions the template binds to the button. A component beside an
// engine::Button and a JumpInOutCustom; nothing calls it.
#include <optional>

#include "engine/events/EventHandle.h"
#include "engine/input/Pointer3DHandler.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/task/CancellationTokenSource.h"
#include "engine/task/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerHandlers.h"
#include "game/foundation/ButtonType.h"
#include "game/foundation/JumpInOutCustom.h"

class KqButton : public engine::Component,
                 public engine::PointerDownHandler,
                 public engine::PointerUpHandler,
                 public engine::PointerClickHandler,
                 public engine::Pointer3DHandler {
  public:
    KqButton() = default;
    // A copy takes the settings; its own button and animator are found when it is created.
    KqButton(const KqButton& other);

    // --- settings of each button
    ButtonType buttonType = ButtonType::CoolDown;
    float time = 0.25f;  // seconds of scaled game time a cool-down lasts
    bool isVibration = true;
    ButtonAnimationType animationType = ButtonAnimationType::Simple;  // stored only

    // Whether UI pointer down and up animate the press; clicks ignore it.
    bool Interactable() const { return interactable; }
    void Interactable(bool value) { interactable = value; }

    // The lock; cleared whenever the object is enabled or disabled.
    bool isCoolDown = false;

    // The click handling after the haptic tap: the click sound and the lock of the button's type.
    void ExcuteButton();
    // Unlocks after `time` seconds unless a newer cool-down or the object's end cancels it first.
    engine::Task<void> CoolDown();
    // Applies the first press preset to the animator, whatever the template set.
    void InitializeButton();

    // --- press animation
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
    void OnPointerClick(engine::PointerEventData& data) override;
    void OnMouseDown() override;
    void OnMouseUp() override;

  protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void OnButtonClick();
    void Press();
    void Release();

    bool interactable = true;
    engine::Ref<JumpInOutCustom> jumpOut;
    engine::Ref<engine::Button> button;
    bool isNormalButton = false;  // the button was enabled at creation; only such a button is disabled
    std::optional<engine::CancellationTokenSource> cancellationTokenSource;
    engine::EventHandle clickHandle;
};
