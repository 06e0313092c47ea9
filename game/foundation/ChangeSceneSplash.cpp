/*
 * Animates the splash over a scene change by tweening the background, logo and label separately.
 * Show and Cover both begin by raising the generation and killing running tweens: the first stops
 * a hide still in its delay, the second a hide already fading. Hide only starts HideRoutine, which
 * ends by deactivating the object. Cover activates the object itself, while Show leaves that to
 * its caller.
 */
#include "game/foundation/ChangeSceneSplash.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/task/Awaitables.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTweens.h"
#include "game/foundation/Configs.h"
#include "game/foundation/LoadingTextAnimation.h"

void ChangeSceneSplash::FirstActivation() {
    if (!firstActivation) return;
    firstActivation = false;
    // A low device keeps its frames for the scene being built behind the splash.
    if (Configs::IsLowDevice && txtLoading)
        if (auto* animation = txtLoading->GetGameObject().GetComponentInChildren<LoadingTextAnimation>(true))
            animation->SetEnabled(false);
}

// Supplies the start value of the alpha tweens from the logo's own image; SetLogoAlpha then writes
// the result to the children too, so they all follow that one value.
float ChangeSceneSplash::LogoAlpha() const {
    if (!logo) return 0;
    auto* image = logo->GetGameObject().GetComponent<engine::UiImage>();
    return image ? image->GetColor().a : 0;
}

void ChangeSceneSplash::SetLogoAlpha(float alpha) {
    if (!logo) return;
    for (engine::Graphic* g : logo->GetGameObject().GetComponentsInChildren<engine::Graphic>(true))
        g->SetAlpha(alpha);
}

// The logo's tweens hang on two targets, move and scale on its transform and alpha on the logo
// itself, so both have to be killed.
void ChangeSceneSplash::KillTweens() {
    if (imgBG) engine::Tweens::Kill(*imgBG);
    if (txtLoading) engine::Tweens::Kill(*txtLoading);
    if (logo) {
        engine::Tweens::Kill(logo->GetTransform());
        engine::Tweens::Kill(*logo);
    }
}

engine::Task<void> ChangeSceneSplash::Show(std::function<void()> action) {
    engine::Ref<ChangeSceneSplash> self(this);
    FirstActivation();
    ++generation;
    KillTweens();
    // Kept because the scale tween ends last, together with move and alpha: 0.25 s delay plus 0.5
    // s gives 0.75 s, against 0.5 s for the background and 0.45 s for the label.
    engine::Tween scale;
    if (imgBG) engine::UiTweens::Fade(*imgBG, 1, 0.5f);
    if (logo) {
        engine::Transform& t = logo->GetTransform();
        engine::Tweens::LocalMove(t, {0, 0, 0}, 0.5f).SetDelay(0.25f).SetEase(engine::Ease::Linear);
        engine::Tweens::To(
            *logo, [this] { return LogoAlpha(); }, [this](float a) { SetLogoAlpha(a); }, 1.0f, 0.5f)
            .SetDelay(0.25f);
        scale = engine::Tweens::Scale(t, 1.0f, 0.5f).SetDelay(0.25f).SetEase(engine::Ease::OutBack);
    }
    if (txtLoading) engine::UiTweens::Fade(*txtLoading, 1, 0.2f).SetDelay(0.25f);
    co_await scale.AwaitCompletion();
    // The splash may have been destroyed during the wait; the action is then dropped.
    if (!self) co_return;
    if (action) action();
}

void ChangeSceneSplash::Cover() {
    FirstActivation();
    ++generation;
    KillTweens();
    GetGameObject().SetActive(true);
    if (imgBG) imgBG->SetAlpha(1);
    if (txtLoading) txtLoading->SetAlpha(1);
    if (logo) {
        logo->GetTransform().SetLocalPosition({0, 0, 0});
        logo->GetTransform().SetLocalScale(engine::Vector3::One());
        SetLogoAlpha(1);
    }
}

void ChangeSceneSplash::Hide(std::function<void()> action) {
    // The current generation is passed by value, so a later Show or Cover makes it differ from the
    // member when the delay ends.
    HideRoutine(std::move(action), generation).Forget();
}

engine::Task<void> ChangeSceneSplash::HideRoutine(std::function<void()> action, std::uint64_t shownAt) {
    engine::Ref<ChangeSceneSplash> self(this);
    co_await engine::Delay(1000, GetDestroyCancellationToken());
    if (!self || generation != shownAt) co_return;
    if (txtLoading) engine::UiTweens::Fade(*txtLoading, 0, 0.2f);
    if (logo) {
        engine::Transform& t = logo->GetTransform();
        // The logo is left at scale 5 and alpha 0, from where the next Show shrinks it back to 1.
        engine::Tweens::Scale(t, 5.0f, 0.25f).SetEase(engine::Ease::Linear);
        engine::Tweens::LocalMove(t, {0, 0, 0}, 0.25f).SetEase(engine::Ease::Linear);
    }
    auto onLogoGone = [action = std::move(action)] {
        if (action) action();
    };
    if (logo)
        engine::Tweens::To(
            *logo, [this] { return LogoAlpha(); }, [this](float a) { SetLogoAlpha(a); }, 0.0f, 0.25f)
            .OnComplete(onLogoGone);
    else
        onLogoGone();
    // Captures the reference rather than the bare pointer, so a callback that arrives after the
    // splash is destroyed does nothing.
    auto deactivate = [self] {
        if (self) self->GetGameObject().SetActive(false);
    };
    if (imgBG)
        engine::UiTweens::Fade(*imgBG, 0, 0.75f).SetDelay(0.1f).OnComplete(deactivate);
    else
        deactivate();
}
