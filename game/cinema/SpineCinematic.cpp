/*
 * Keeps the end callback, brings up the Skip button after a delay and closes the cinematic. An
 * ending starts either from the Skip click or from a subclass's last step, and TakeEnding lets
 * just the first of them through. The skip path cancels the script, covers the screen, restores
 * the camera behind the cover and fades out; both paths are meant to finish in ReportAndRelease,
 * which calls back and then releases the instance.
 */
#include "game/cinema/SpineCinematic.h"

#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/task/Awaitables.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTweens.h"
#include "game/foundation/AddressablesManager.h"

namespace {

// The home scene's resting framing.
constexpr float kRestingSize = 5;
constexpr engine::Vector3 kRestingPosition{0, 0, -10};

}  // namespace

engine::Task<void> SpineCinematic::SHOW_INTRODUCE(std::function<void()> onDone) {
    onPlayDone = std::move(onDone);
    if (btnSkip) ShowSkipLater().Forget();
    co_return;
}

engine::Task<void> SpineCinematic::ShowSkipLater() {
    engine::Ref<SpineCinematic> self(this);
    co_await engine::Delay(3000, ScriptToken());
    // An ending may have begun within the 3 s, and the button must not come back over it.
    if (self && !self->endingTaken)
        if (engine::GameObject* skip = self->btnSkip.Get()) skip->SetActive(true);
}

// Returns true to the first caller and false from then on. The flag is never reset, so an instance
// can end only once.
bool SpineCinematic::TakeEnding() {
    if (endingTaken) return false;
    endingTaken = true;
    return true;
}

void SpineCinematic::SkipClick() {
    if (!TakeEnding()) return;
    // Cancelling comes first so that the script starts no further tweens; the kill then removes
    // those already running, which could otherwise still change the cover or the camera during the
    // close.
    script.Cancel();
    engine::Tweens::Kill(*this);
    RunSkip().Forget();
}

engine::Task<void> SpineCinematic::RunSkip() {
    engine::Ref<SpineCinematic> self(this);
    isPlaying = false;
    if (engine::GameObject* skip = btnSkip.Get()) skip->SetActive(false);
    if (engine::UiImage* cover = mask.Get()) {
        cover->SetAlpha(1);
        cover->GetGameObject().SetActive(true);
    }
    if (engine::GameObject* scene = spineIntro.Get()) scene->SetActive(false);
    // Waits without the script token, since SkipClick has just cancelled it.
    co_await engine::Delay(1000);
    if (!self) co_return;
    if (engine::Camera* camera = engine::Camera::Main()) {
        // A skip can cut a camera move halfway, so the framing is put back by hand while the cover
        // hides the jump.
        engine::Tweens::Kill(*camera);
        camera->SetOrthographicSize(kRestingSize);
        camera->GetTransform().SetPosition(kRestingPosition);
    }
    if (engine::UiImage* cover = mask.Get()) {
        co_await engine::UiTweens::Fade(*cover, 0, 0.35f).AwaitCompletion();
        if (!self) co_return;
    }
    self->ReportAndRelease();
}

// The callback is moved out and the member cleared before the call, so a second call, or one made
// from inside the callback, finds nothing to report. The release comes last because it gives up
// this object.
void SpineCinematic::ReportAndRelease() {
    isPlaying = false;
    std::function<void()> done = std::move(onPlayDone);
    onPlayDone = nullptr;
    if (done) done();
    ReleaseInstance();
}

void SpineCinematic::ShowMask() {
    engine::UiImage* cover = mask.Get();
    if (!cover) return;
    cover->GetGameObject().SetActive(true);
    engine::UiTweens::Fade(*cover, 1, 0.2f);
}

engine::Task<void> SpineCinematic::HideMask() {
    engine::Ref<SpineCinematic> self(this);
    engine::UiImage* cover = mask.Get();
    if (!cover) co_return;
    // The cover is switched off only once it is transparent, and it is looked up again because it
    // may have gone during the fade.
    co_await engine::UiTweens::Fade(*cover, 0, 0.2f).AwaitCompletion();
    if (self)
        if (engine::UiImage* still = self->mask.Get()) still->GetGameObject().SetActive(false);
}

void SpineCinematic::ReleaseInstance() {
    script.Cancel();
    AddressablesManager::ReleaseInstance(engine::Ref<engine::GameObject>(&GetGameObject()));
}

void SpineCinematic::OnDestroy() {
    // Covers destruction without a release, such as the scene ending, so that pending script waits
    // stop.
    script.Cancel();
}
