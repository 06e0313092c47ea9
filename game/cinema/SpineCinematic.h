#pragma once
// The base of a skeleton cinematic: the template's root component that runs its sequence, offers Skip 3 s
// after the start, and at its end (or on Skip) reports once and releases its own instance. The sequence
// is a subclass's; the base never ends by itself. Lives from the cinematic check's instantiation to that
// release. Main thread only.
#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/task/CancellationTokenSource.h"
#include "engine/task/Task.h"

namespace engine {
class UiImage;
}

class SpineCinematic : public engine::Component {
  public:
    engine::Ref<engine::GameObject> btnSkip;     // optional; hidden in the template
    engine::Ref<engine::UiImage> mask;           // full-screen cover
    engine::Ref<engine::GameObject> spineIntro;  // the skeleton scene
    bool isPlaying = false;
    std::function<void()> onPlayDone;

    // Keeps onPlayDone and offers Skip 3 s later; completes at once. A subclass calls it first.
    virtual engine::Task<void> SHOW_INTRODUCE(std::function<void()> onPlayDone);
    virtual void SkipClick();

    void ShowMask();
    engine::Task<void> HideMask();
    void ReleaseInstance();

  protected:
    void OnDestroy() override;
    // Taken by Skip or the script's closing step, whichever comes first; the other then does nothing.
    bool TakeEnding();
    // The end of a sequence: isPlaying off, onPlayDone (once for the cinematic), the instance released.
    void ReportAndRelease();
    // Cancelled when Skip takes over or the cinematic goes: a script's steps pass it to every wait and
    // check it before each effect, so nothing of the script acts on a skipped cinematic.
    engine::CancellationToken ScriptToken() const { return script.Token(); }

  private:
    engine::Task<void> ShowSkipLater();
    engine::Task<void> RunSkip();

    engine::CancellationTokenSource script;
    bool endingTaken = false;
};
