/*
 * Opens and closes a popup: the background fades while the body pops in, and on closing the body
 * vanishes at once and the background fades out. Enabling the object starts ShowPopUp; ClosePopUp
 * leads through the fade to FinishClose, which disables or destroys it. isCLick marks a close
 * under way, and the background's button is held off until the opening has ended.
 */
#include "game/foundation/PopUpAnimation.h"

#include "engine/core/Log.h"
#include "engine/math/Vector3.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "game/foundation/AddressablesManager.h"
#include "game/foundation/UiManager.h"

namespace {

constexpr float kShownAlpha = 0.85f;
constexpr float kShowSeconds = 0.25f;
constexpr float kCloseSeconds = 0.1f;
// The overshoot works on the distance travelled, only 0.02 here, hence the large factor below: the
// curve peaks near 3.69, and 0.98 + 0.02 * 3.69 is about 1.054.
constexpr float kStartScale = 0.98f;
// Far above the usual 1.70158: the body swells to about 1.054 a third of the way through, a lively pop.
constexpr float kPopOvershoot = 20.0f;

}  // namespace

// isCLick is left out, so a copy made during a close does not count as closing.
PopUpAnimation::PopUpAnimation(const PopUpAnimation& other)
    : Component(other),
      background(other.background),
      puMain(other.puMain),
      isLoadByAddressable(other.isLoadByAddressable),
      btnCloseInBackGround(other.btnCloseInBackGround) {}

// The copied references still name the original's objects; remapping lets a clone animate its own.
void PopUpAnimation::RemapReferences(const engine::CloneMap& map) {
    map.Remap(background);
    map.Remap(puMain);
    map.Remap(btnCloseInBackGround);
}

void PopUpAnimation::Awake() {
    if (puMain) puMain->SetActive(false);
}

void PopUpAnimation::OnEnable() {
    if (!btnCloseInBackGround && background) {
        if (auto* button = background->GetGameObject().GetComponent<engine::Button>()) {
            btnCloseInBackGround = button;
            // A tap during the opening must not close the popup; the scale tween's end enables the
            // button again.
            button->SetEnabled(false);
        }
    }
    ShowPopUp();
}

void PopUpAnimation::ShowPopUp() {
    // Set before the body is activated, as OnDisable leaves its scale at zero.
    if (puMain) puMain->GetTransform().SetLocalScale(engine::Vector3::One() * kStartScale);
    if (background) {
        background->GetGameObject().SetActive(true);
        engine::UiTweens::Fade(*background, kShownAlpha, kShowSeconds);
    }
    if (!puMain) return;
    if (!puMain->IsActiveSelf()) puMain->SetActive(true);
    engine::Ref<PopUpAnimation> self(this);
    engine::Tweens::Scale(puMain->GetTransform(), 1.0f, kShowSeconds)
        .SetEase(engine::Ease::OutBack, kPopOvershoot)
        .OnComplete([self] {
            if (self && self->btnCloseInBackGround) self->btnCloseInBackGround->SetEnabled(true);
        });
}

void PopUpAnimation::ClosePopUp(bool isDestroy, std::function<void()> action) {
    // A second call during the fade is dropped together with its action, which never runs.
    if (isCLick) return;
    isCLick = true;
    if (puMain) puMain->SetActive(false);
    if (!background) {
        engine::Log::Format("{}: a popup without a background closes without its fade", GetName());
        FinishClose(isDestroy, action);
        return;
    }
    // The popup may be destroyed before the fade ends; then neither FinishClose nor the action
    // runs.
    engine::Ref<PopUpAnimation> self(this);
    engine::UiTweens::Fade(*background, 0, kCloseSeconds)
        .OnComplete([self, isDestroy, action = std::move(action)] {
            if (self) self->FinishClose(isDestroy, action);
        });
}

void PopUpAnimation::FinishClose(bool isDestroy, const std::function<void()>& action) {
    if (background) background->GetGameObject().SetActive(false);
    GetGameObject().SetActive(false);
    if (UiManager::instance) UiManager::instance->IsPopUpCloseHandle = true;
    // Cleared before the action, so the action may show and close this popup again. Destruction
    // comes after it, so the action still finds the object.
    isCLick = false;
    if (action) action();
    if (isDestroy) {
        if (isLoadByAddressable)
            AddressablesManager::ReleaseInstance(engine::Ref<engine::GameObject>(GetGameObject()));
        else
            engine::Destroy(GetGameObject());
    } else if (btnCloseInBackGround) {
        // Leaves the button off for the next opening of a popup that is kept.
        btnCloseInBackGround->SetEnabled(false);
    }
}

void PopUpAnimation::OnDisable() {
    if (background) {
        background->GetGameObject().SetActive(false);
        // Back to transparent, so the next opening fades in from nothing, even if the object was
        // switched off without ClosePopUp.
        background->SetColor(engine::Color(0, 0, 0, 0));
    }
    if (puMain) puMain->GetTransform().SetLocalScale(engine::Vector3::Zero());
}
