/*
 * Plays a list of conversation lines as one coroutine. Run opens the letterbox and the dialog,
 * lets ShowLine type a line, then waits for checkDialogDone, which ContinueClick sets. The end
 * comes either from the last line or from Skip; both go through the TakeClosing latch and lead to
 * Finish, which calls the callback and then releases the canvas. Coroutines keep a Ref to this and
 * test it after a wait, because the canvas may be gone by then, and Run also tests isSkip because
 * some waits do not take the cancellation token.
 */
#include "game/chapter/ChapterTransitionController.h"

#include <exception>
#include <memory>

#include "engine/anim/CameraTweens.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/task/Awaitables.h"
#include "engine/task/OperationCanceledException.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTweens.h"
#include "game/foundation/AddressablesManager.h"
#include "game/foundation/TextWriter.h"

namespace {

// The home camera's framing while the letterbox is open, and its resting one.
constexpr float kZoomSize = 4.5f;
constexpr float kNormalSize = 5;
constexpr engine::Vector3 kCameraPosition{0, 0, -10};
// In seconds; Run waits 650 ms for the bars to open, so the two have to change together.
constexpr float kMaskTime = 0.65f;

void SetShown(engine::Component* c, bool shown) {
    if (c) c->GetGameObject().SetActive(shown);
}

// Looks at the object's own active flag, not at its parents.
bool IsShown(const engine::Component* c) {
    return c && c->GetGameObject().IsActiveSelf();
}

}  // namespace

// The Skip timer starts with the component and runs independently of how far the conversation has
// come.
void ChapterTransitionController::Start() {
    if (!instance) instance = this;
    ShowSkipLater().Forget();
}

engine::Task<void> ChapterTransitionController::ShowSkipLater() {
    engine::Ref<ChapterTransitionController> self(this);
    co_await engine::Delay(2000);
    // The last line may be confirmed, or the close begun, before the two seconds are over; the
    // closing test keeps Skip from appearing on a canvas that is already leaving.
    if (self && !self->closing) SetShown(self->btnSkip.Get(), true);
}

// Stores everything Run needs before starting it. The list must not be empty, because the normal
// close hangs on reaching the last line.
void ChapterTransitionController::RunConversation(std::vector<Conversation> lines,
                                                  std::function<void()> done) {
    cancellationTokenSource = engine::CancellationTokenSource();
    onDone = std::move(done);
    if (engine::Text* text = txtDialogue.Get()) text->SetText("");
    conversation = std::move(lines);
    Run().Forget();
}

engine::Task<void> ChapterTransitionController::Run() {
    engine::Ref<ChapterTransitionController> self(this);
    const engine::CancellationToken token = cancellationTokenSource.Token();
    try {
        ShowMask();
        // Waits out the letterbox. A cancellation during this wait is thrown as an exception and
        // caught at the end of Run.
        co_await engine::Delay(650, token);
        if (!self) co_return;
        co_await ShowDialog();
        // ShowDialog takes no token, so a Skip pressed while it runs is noticed only through
        // isSkip.
        if (!self || isSkip) co_return;
        SetShown(btnQuickShowMsg.Get(), true);
        if (engine::Text* name = txtCharacterName.Get()) name->SetText("");
        for (std::size_t i = 0; i < conversation.size(); ++i) {
            co_await ShowLine(conversation[i]);
            if (!self || isSkip) co_return;
            // The predicate also turns true when the canvas is gone or skipped, so the wait cannot
            // outlast either; the line below then tells these cases from a real Continue.
            co_await engine::WaitUntil([self] { return !self || self->checkDialogDone || self->isSkip; },
                                       token);
            if (!self || isSkip) co_return;
            // With three lines this holds at i = 2, after the third line has been confirmed.
            if (i + 1 == conversation.size()) {
                SetShown(btnSkip.Get(), false);
                co_await CloseAfterLastLine(token);
                co_return;
            }
        }
    } catch (const engine::OperationCanceledException&) {
        // Skip took over; its own close finishes the canvas.
    }
}

// The line is taken by value so that the coroutine owns its copy across the waits.
engine::Task<void> ChapterTransitionController::ShowLine(Conversation line) {
    engine::Ref<ChapterTransitionController> self(this);
    // Cleared before anything is shown, or the Continue of the previous line would confirm this
    // one too.
    checkDialogDone = false;
    if (engine::Text* name = txtCharacterName.Get()) name->SetText(line.character_name);
    // A line without a picture address leaves the picture of the line before on screen.
    if (!line.character_sprite.empty()) {
        try {
            std::shared_ptr<engine::Sprite> sprite =
                co_await AddressablesManager::Load<engine::Sprite>(line.character_sprite);
            if (!self) co_return;
            if (engine::UiImage* picture = imgCharacter.Get()) {
                picture->SetSprite(sprite);
                picture->SetNativeSize();
                SetShown(picture, true);
            }
            // Each successful load adds an entry, even for a sprite already in the list, so loads
            // and releases stay paired in DestroyThis.
            loaded.push_back(std::move(sprite));
        } catch (const std::exception&) {
            // Logged by the loader; the line is told without its picture.
            if (!self) co_return;
            // Otherwise the previous speaker's picture would stand beside the new name.
            SetShown(imgCharacter.Get(), false);
        }
    }
    if (engine::UiImage* picture = imgCharacter.Get();
        picture && IsShown(picture) && picture->GetColor().a == 0) {
        co_await engine::UiTweens::Fade(*picture, 1, 0.25f).AwaitCompletion();
        if (!self || isSkip) co_return;
    }
    engine::Text* text = txtDialogue.Get();
    if (!text) co_return;
    // Drops a writer still bound to this text before a new one is added.
    TextWriter::RemoveWriter_Static(*text);
    // Swaps the quick-show area for Continue. The typewriter calls it at the end of the line, and
    // the fallback below calls it directly.
    auto typed = [self] {
        if (!self) return;
        SetShown(self->btnQuickShowMsg.Get(), false);
        SetShown(self->btnContinue.Get(), true);
    };
    // Without a typewriter the line must still be readable and confirmable.
    if (!TextWriter::AddWriter_Static(*text, line.languageDialogue.GetText(), kTimePerCharacter, true, true,
                                      typed)) {
        text->SetText(line.languageDialogue.GetText());
        typed();
    }
}

// Only raises the flag; Run sees it in its wait and moves on. The quick-show area comes back for
// the next line's typing, and Continue goes until that line is complete.
void ChapterTransitionController::ContinueClick() {
    SetShown(btnQuickShowMsg.Get(), true);
    checkDialogDone = true;
    SetShown(btnContinue.Get(), false);
}

// Reaches the same state as a line typed to its end. The flag stays false because finishing the
// typing is not a confirmation: Run still waits for Continue.
void ChapterTransitionController::QuickShowMsg() {
    TextWriter::WriteAllAndDestroy();
    SetShown(btnQuickShowMsg.Get(), false);
    checkDialogDone = false;
    SetShown(btnContinue.Get(), true);
}

// The first caller gets true and later ones false, as closing is not set back. A plain bool is
// enough on the main thread.
bool ChapterTransitionController::TakeClosing() {
    if (closing) return false;
    closing = true;
    return true;
}

// A cancellation or failure here ends the close quietly; Skip's own close then finishes the canvas.
engine::Task<void> ChapterTransitionController::CloseAfterLastLine(engine::CancellationToken token) {
    if (!TakeClosing()) co_return;
    engine::Ref<ChapterTransitionController> self(this);
    try {
        co_await engine::Delay(200, token);
        if (!self) co_return;
        // Not awaited, so the bars and the camera return while the dialog leaves.
        HideMask().Forget();
        if (token.IsCancellationRequested()) co_return;
        co_await HideDialog();
        if (self) self->Finish();
    } catch (const std::exception&) {
    }
}

void ChapterTransitionController::Skip() {
    if (!TakeClosing()) return;
    SetShown(btnSkip.Get(), false);
    // Set before Cancel, so that whatever the cancellation resumes already sees the skip.
    isSkip = true;
    cancellationTokenSource.Cancel();
    CloseOnSkip().Forget();
}

// Takes no token, since the conversation's own has just been cancelled and would stop these waits
// as well.
engine::Task<void> ChapterTransitionController::CloseOnSkip() {
    engine::Ref<ChapterTransitionController> self(this);
    HideMask().Forget();
    co_await HideDialog();
    if (self) self->Finish();
}

// The callback is moved out and the member emptied before the call, so it cannot be called a
// second time from here. It runs while the canvas still exists, because DestroyThis needs the
// canvas afterwards.
void ChapterTransitionController::Finish() {
    std::function<void()> done = std::move(onDone);
    onDone = nullptr;
    if (done) done();
    DestroyThis();
}

// The sprites go back first, since the list holding them belongs to the instance released last.
void ChapterTransitionController::DestroyThis() {
    for (const std::shared_ptr<engine::Sprite>& sprite : loaded) AddressablesManager::ReleaseAsset(sprite);
    loaded.clear();
    AddressablesManager::ReleaseInstance(engine::Ref<engine::GameObject>(&GetGameObject()));
}

void ChapterTransitionController::ShowMask() {
    for (engine::RectTransform* bar : {mask_top.Get(), mask_bot.Get()})
        if (bar) engine::UiTweens::SizeDelta(*bar, {0, kBarHeight}, kMaskTime);
    if (engine::Camera* camera = engine::Camera::Main()) {
        // Stops camera tweens left from an earlier close, which would otherwise pull against this
        // zoom.
        engine::Tweens::Kill(*camera);
        engine::CameraTweens::OrthoSize(*camera, kZoomSize, kMaskTime);
        engine::CameraTweens::Move(*camera, kCameraPosition, kMaskTime);
    }
}

engine::Task<void> ChapterTransitionController::HideMask() {
    for (engine::RectTransform* bar : {mask_top.Get(), mask_bot.Get()})
        if (bar) engine::UiTweens::SizeDelta(*bar, {0, 0}, kMaskTime);
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) co_return;
    engine::Tweens::Kill(*camera);
    engine::CameraTweens::OrthoSize(*camera, kNormalSize, kMaskTime);
    // The camera outlives the canvas, so the wait ends with the move even after the release.
    co_await engine::CameraTweens::Move(*camera, kCameraPosition, kMaskTime).AwaitCompletion();
}

// The slide takes 250 ms and the scaling starts after 200 ms, so the two overlap by 50 ms and the
// whole entrance lasts about 450 ms.
engine::Task<void> ChapterTransitionController::ShowDialog() {
    engine::Ref<ChapterTransitionController> self(this);
    if (engine::RectTransform* box = dialog.Get()) engine::UiTweens::AnchorPosX(*box, 0, 0.25f);
    co_await engine::Delay(200);
    if (!self) co_return;
    if (engine::RectTransform* box = chatBox.Get())
        co_await engine::Tweens::Scale(box->GetTransform(), 1, 0.25f).AwaitCompletion();
}

// The entrance in reverse: 0.2 s to shrink, 0.2 s for the fade and 0.25 s to slide out. That adds
// up to 0.65 s, the same as kMaskTime, so the dialog and the letterbox finish together.
engine::Task<void> ChapterTransitionController::HideDialog() {
    engine::Ref<ChapterTransitionController> self(this);
    SetShown(btnContinue.Get(), false);
    if (engine::RectTransform* box = chatBox.Get()) {
        co_await engine::Tweens::Scale(box->GetTransform(), 0, 0.2f).AwaitCompletion();
        if (!self) co_return;
    }
    if (engine::UiImage* picture = imgCharacter.Get()) engine::UiTweens::Fade(*picture, 0, 0.2f);
    co_await engine::Delay(200);
    if (!self) co_return;
    if (engine::RectTransform* box = dialog.Get())
        co_await engine::UiTweens::AnchorPosX(*box, kDialogOutX, 0.25f).AwaitCompletion();
}
