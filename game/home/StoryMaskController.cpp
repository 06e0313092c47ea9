/*
 * Plays a conversation as one coroutine: Run closes the letterbox, brings the dialog in, then for
 * each line shows the speaker, types the text and waits for the tap. Run and the button meet in
 * checkDialogDone, which Run clears before a line and ContinueClick sets. The controller can be
 * destroyed during a wait, so Run keeps a Ref to itself and tests it after each one.
 */
#include "game/home/StoryMaskController.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/task/Awaitables.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "game/foundation/Configs.h"

void StoryMaskController::Start() {
    if (!instance) instance = this;
}

StoryMaskController& StoryMaskController::Build() {
    engine::GameObject& root = engine::GameObject::Create("StoryMaskCanvas");
    // Below the tutorials' overlays, above the home page it replaces for a while.
    ConversationView& view = ConversationView::Build(root, 40);
    auto& controller = root.AddComponent<StoryMaskController>();
    controller.view = view;
    engine::Ref<StoryMaskController> self(controller);
    (void)controller.view->btnContinue->OnClick().Add([self] {
        if (self) self->ContinueClick();
    });
    return controller;
}

void StoryMaskController::RunConversation(std::vector<Conversation> lines, std::function<void()> onDone) {
    Run(std::move(lines), std::move(onDone)).Forget();
}

engine::Task<void> StoryMaskController::Run(std::vector<Conversation> lines, std::function<void()> onDone) {
    engine::Ref<StoryMaskController> self(this);
    // The heroine's level bubble keeps quiet; the home flow lets it talk again when its pass ends.
    Configs::CanShowRequieLevel = false;
    if (view && view->txtDialogue) view->txtDialogue->SetText("");
    // Only a copy for others to read: the loop below walks the coroutine's own lines, so changing
    // this member does not alter what is typed.
    conversation = lines;
    ShowMask();
    co_await engine::Delay(650);
    if (!self) co_return;
    co_await ShowDialog();
    if (!self || !view) co_return;
    if (view->txtCharacterName) view->txtCharacterName->SetText("");
    for (const Conversation& line : lines) {
        // Cleared before typing starts, or the tap that confirmed the previous line would let this
        // one pass at once.
        checkDialogDone = false;
        co_await view->ShowSpeaker(line);
        if (!self || !view) co_return;
        view->TypeLine(line, [self] {
            if (self && self->view && self->view->btnContinue)
                self->view->btnContinue->GetGameObject().SetActive(true);
        });
        // Also ends when the controller is gone, since no tap could then set the flag.
        co_await engine::WaitUntil([self] { return !self || self->checkDialogDone; });
        if (!self) co_return;
    }
    if (lines.empty()) co_return;
    co_await engine::Delay(200);
    if (!self) co_return;
    // Not awaited, so onDone runs while the dialog is still leaving.
    HideDialog().Forget();
    if (onDone) onDone();
}

void StoryMaskController::ContinueClick() {
    checkDialogDone = true;
    if (view && view->btnContinue) view->btnContinue->GetGameObject().SetActive(false);
}

void StoryMaskController::ShowMask() {
    if (view) view->ShowMask(engine::Ease::OutBack);
}

engine::Task<void> StoryMaskController::HideMask() {
    if (view) co_await view->HideMask(engine::Ease::InBack);
}

engine::Task<void> StoryMaskController::ShowDialog() {
    if (view) co_await view->ShowDialog();
}

engine::Task<void> StoryMaskController::HideDialog() {
    engine::Ref<ConversationView> box = view;
    if (!box) co_return;
    // Fade and shrink take 250 ms and the slide starts at 200 ms, so they overlap by 50 ms; the
    // dialog is switched off about 450 ms after the start.
    if (box->imgCharacter) engine::UiTweens::Fade(*box->imgCharacter, 0, 0.25f);
    if (box->chatBox) engine::Tweens::Scale(box->chatBox->GetTransform(), 0.0f, 0.25f);
    co_await engine::Delay(200);
    if (!box || !box->dialog) co_return;
    // Out of the way once out of sight: its boxes would still take the taps meant for what comes next.
    engine::Ref<engine::RectTransform> dialog = box->dialog;
    engine::UiTweens::AnchorPosX(*dialog, ConversationView::kDialogRestX, 0.25f).OnComplete([dialog] {
        if (dialog) dialog->GetGameObject().SetActive(false);
    });
}
