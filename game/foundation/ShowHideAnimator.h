#pragma once
// Shows and hides its object: hide tweens it down to a minimum scale, show up to a maximum scale, each over
// its own duration and ease, with optional channels that turn it about its forward axis, fade it and shake
// it. The settings are plain fields written at run time (the button presets do). A component on a UI or
// world object; its tweens die with the object.
//
// Only this animator's own tweens are killed by a new request: other tweens on the same transform run on.
#include <array>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

enum class ShowHideState { Shown, Hidden, Showing, Hiding };

struct ShowHideSettings {
    // Seconds of scaled game time.
    float showDuration = 0.5f;
    float hideDuration = 0.5f;

    // --- scale channel: uniform local scale
    bool scaleEnabled = true;
    float minScale = 0;
    float maxScale = 1;
    engine::Ease showScaleEase = engine::kDefaultEase;
    engine::Ease hideScaleEase = engine::kDefaultEase;

    // --- rotation channel: degrees about the forward (z) axis. A show starts at showStartAngle and turns
    // to showEndAngle; a hide turns to a random angle in [hideMinAngle, hideMaxAngle].
    bool rotationEnabled = false;
    float showStartAngle = 0;
    float showEndAngle = 0;
    float hideMinAngle = 0;
    float hideMaxAngle = 0;
    engine::Ease showRotationEase = engine::kDefaultEase;
    engine::Ease hideRotationEase = engine::kDefaultEase;

    // --- fade channel: the alpha of the object's canvas group, else of its graphic
    bool fadeEnabled = false;
    float minAlpha = 0;
    float maxAlpha = 1;
    engine::Ease showFadeEase = engine::kDefaultEase;
    engine::Ease hideFadeEase = engine::kDefaultEase;

    // --- shake channel: the local position jitters around where it was and settles back there.
    // strength in local units, vibrato jolts over the duration, randomness in degrees (0..180) of how far
    // each jolt's direction may turn from the opposite of the last one.
    bool shakeEnabled = false;
    float shakeStrength = 0.1f;
    int shakeVibrato = 10;
    float shakeRandomness = 90;
    engine::Ease showShakeEase = engine::kDefaultEase;
    engine::Ease hideShakeEase = engine::kDefaultEase;

    // Seconds a show stays before an automatic hide; 0 or less: no automatic hide.
    float displayTime = 0;
    // A show requested while shown (or showing) first runs a whole hide.
    bool hideBeforeShow = false;
    // Enabling the object puts it in the shown state at once, without animation.
    bool shownOnEnable = true;
};

class ShowHideAnimator : public engine::Component {
  public:
    ShowHideAnimator() = default;
    // A copy (Instantiate) takes the settings and the state, not the running tweens.
    ShowHideAnimator(const ShowHideAnimator& other)
        : Component(other), settings(other.settings), state(other.state) {}

    ShowHideSettings settings;

    // --- requests; each stops this animator's running tweens first
    void Show();
    void Hide();
    // At once, without animation.
    void SetShown();
    void SetHidden();

    ShowHideState GetState() const { return state; }
    bool IsShown() const { return state == ShowHideState::Shown; }
    bool IsHidden() const { return state == ShowHideState::Hidden; }

  protected:
    void OnEnable() override;

  private:
    void StartShow();
    void StartHide(bool thenShow);
    void StopRunning();
    // Starts the enabled channels towards one end; returns the tween that marks the end of the whole move.
    engine::Tween StartChannels(bool show);
    engine::Tween StartShake(float duration, engine::Ease ease);
    void SetAlpha(float alpha);
    void Keep(engine::Tween tween);

    ShowHideState state = ShowHideState::Shown;
    std::array<engine::Tween, 6> running;  // this animator's live tweens: channels, driver, display timer
    engine::Vector3 shakeOrigin;
    bool shaking = false;
};
