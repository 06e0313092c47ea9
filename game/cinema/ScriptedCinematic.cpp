/*
 * Loads the character skeleton at start and turns its animation events into a Run/Wait flag that
 * the script's waits poll. The awaited steps copy the skip token before they suspend and throw
 * after it is cancelled, which unwinds the subclass's script from whichever step it had reached.
 * The speech, narration and camera steps return at once and leave tweens running; those tweens are
 * targeted at this object, so a single kill on it stops them.
 */
#include "game/cinema/ScriptedCinematic.h"

#include <algorithm>
#include <exception>
#include <memory>

#include "engine/anim/CameraTweens.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/task/Awaitables.h"
#include "engine/task/OperationCanceledException.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/WorldText.h"
#include "game/foundation/AddressablesManager.h"
#include "game/foundation/TGlobal.h"
#include "game/foundation/TextMeshWriter.h"

void ScriptedCinematic::Start() {
    LoadSkeleton().Forget();
}

// A skeleton that cannot load leaves the script waiting at its animation; Skip still ends the cinematic.
engine::Task<void> ScriptedCinematic::LoadSkeleton() {
    engine::Ref<ScriptedCinematic> self(this);
    std::shared_ptr<engine::SkeletonData> data;
    try {
        data = co_await AddressablesManager::Load<engine::SkeletonData>(kSkeleton);
    } catch (const std::exception&) {
        co_return;  // logged by the loader
    }
    // The cinematic may have ended while the asset loaded. No hold has taken the data yet, so it
    // has to be given back by hand here.
    if (!self || !characterSkeleton) {
        AddressablesManager::ReleaseAsset(data);
        co_return;
    }
    characterSkeleton->SetSkeletonData(data);
    // The hold takes over the reference only after the skeleton has received the data, because the
    // move empties the local pointer.
    skeletonData.Keep(std::move(data));
    if (engine::AnimationState* state = characterSkeleton->GetState())
        eventHandle =
            state->onEvent.Add([self](engine::TrackEntry& entry, const engine::SkeletonEvent& event) {
                if (self) self->HandleEvent(entry, event);
            });
}

void ScriptedCinematic::OnDisable() {
    if (engine::SkeletonAnimation* skeleton = characterSkeleton.Get())
        if (engine::AnimationState* state = skeleton->GetState()) state->onEvent.Remove(eventHandle);
}

// Only whether the name is listed counts, not which name it is: any listed event releases
// whichever wait is current. Setting Run while the script already runs changes nothing, so events
// are not counted up.
void ScriptedCinematic::HandleEvent(engine::TrackEntry&, const engine::SkeletonEvent& event) {
    const std::span<const std::string_view> names = EventNames();
    if (std::find(names.begin(), names.end(), event.name) != names.end()) introState = IntroState::Run;
}

// Completes when the animation has been started, not when it has finished; the script follows its
// progress through WaitForEvent. The predicate also lets go when the object is gone, so the wait
// cannot hang on a dead cinematic.
engine::Task<void> ScriptedCinematic::PlayAnimation(std::string name) {
    engine::Ref<ScriptedCinematic> self(this);
    const engine::CancellationToken token = ScriptToken();
    co_await engine::WaitUntil(
        [self] { return !self || (self->characterSkeleton && self->characterSkeleton->GetState()); }, token);
    // Both exits throw the same exception, so the script's single catch handles a skip and a
    // destroyed object alike.
    token.ThrowIfCancellationRequested();
    if (!self) throw engine::OperationCanceledException();
    self->characterSkeleton->GetState()->SetAnimation(0, name, false);
}

engine::Task<void> ScriptedCinematic::Wait(int milliseconds) {
    // The token is a local copy, so nothing of this object is touched after the delay.
    const engine::CancellationToken token = ScriptToken();
    co_await engine::Delay(milliseconds, token);
    token.ThrowIfCancellationRequested();
}

engine::Task<void> ScriptedCinematic::WaitForEvent() {
    engine::Ref<ScriptedCinematic> self(this);
    const engine::CancellationToken token = ScriptToken();
    // Overwrites a Run left by an earlier event. An event that fires during a timed wait is
    // therefore not remembered, and a script's delays must be over before the event it waits for
    // next.
    introState = IntroState::Wait;
    co_await engine::WaitUntil([self] { return !self || self->introState == IntroState::Run; }, token);
    token.ThrowIfCancellationRequested();
    if (!self) throw engine::OperationCanceledException();
}

// Returns at once while the writer types. For example, 20 characters at 0.02 take about 0.4 s; the
// text then stays for 1 s and fades over 0.25 s, so it is gone after about 1.65 s.
void ScriptedCinematic::SpeechLine(engine::WorldText& text, const std::string& key, float timePerCharacter) {
    engine::Ref<ScriptedCinematic> self(this);
    engine::Ref<engine::WorldText> line(&text);
    const engine::CancellationToken token = ScriptToken();
    TextMeshWriter::AddWriter_Static(text, TGlobal::GetLocalizedString(kTable, key), timePerCharacter, true,
                                     true, [self, line, token] {
                                         // The writer may finish after a skip or after either
                                         // object is gone, and then no new fade may start.
                                         if (!self || !line || token.IsCancellationRequested()) return;
                                         TextMeshWriter::RemoveWriter_Static(*line);
                                         engine::UiTweens::Fade(*line, 0, 0.25f).SetDelay(1).SetTarget(*self);
                                     });
}

void ScriptedCinematic::Narrate(engine::Text& text, const std::string& line, float holdSeconds) {
    text.SetText(line);
    text.SetAlpha(0);
    // Each narration is one line: it fades in, then out once it has been read.
    engine::UiTweens::Fade(text, 1, 0.4f).SetTarget(*this);
    // The delay counts from the call, so it includes the 0.4 s fade-in. With holdSeconds 2 the
    // fade-out starts at 2.4 s and ends at 2.65 s; the next narration on the same text should
    // start later than that, or the two fades overlap.
    engine::UiTweens::Fade(text, 0, 0.25f).SetDelay(0.4f + holdSeconds).SetTarget(*this);
}

void ScriptedCinematic::CameraTo(engine::Vector3 pos, float size, float seconds) {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    // Targeted at the cinematic instead of the camera, so the skip's kill on this object stops the
    // move.
    engine::CameraTweens::Move(*camera, pos, seconds).SetTarget(*this);
    CameraSize(size, seconds);
}

void ScriptedCinematic::CameraSize(float size, float seconds) {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    // Set directly, so that a tween started right after it begins from this size.
    if (seconds <= 0) {
        camera->SetOrthographicSize(size);
        return;
    }
    engine::CameraTweens::OrthoSize(*camera, size, seconds).SetTarget(*this);
}
