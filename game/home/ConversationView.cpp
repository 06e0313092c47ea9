/*
 * Builds a conversation's canvas and animates the steps each line goes through. Build leaves the
 * parts closed: bars of no height, the dialog off screen and inactive, the speech box at scale 0,
 * the picture transparent. ShowMask and ShowDialog open them, ShowSpeaker and TypeLine fill them
 * for a line, and StopTyping and HideMask wind them down. The view can be destroyed while a
 * coroutine is suspended, so those that go on to use its members after a wait hold a Ref and test
 * it first.
 */
#include "game/home/ConversationView.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/task/Awaitables.h"
#include "engine/task/OperationCanceledException.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "game/foundation/AddressablesManager.h"
#include "game/foundation/LocalizedText.h"
#include "game/foundation/PopUpShell.h"
#include "game/foundation/ScreenCanvas.h"
#include "game/foundation/TextWriter.h"
#include "game/foundation/UiSprites.h"
#include "game/home/CameraController.h"

using engine::Vector2;

namespace {

constexpr float kMaskSeconds = 0.65f;
constexpr float kZoomSize = 4.5f;
const engine::Color kInk{0.35f, 0.19f, 0.09f};

// The edge is both anchor and pivot, so a bar spans the root's width and grows inward from its own
// side: 1 grows down from the top, 0 up from the bottom. Only the height in the size delta ever
// needs to change.
engine::RectTransform& Bar(const std::string& name, engine::Transform& root, float edge) {
    engine::GameObject& g = engine::GameObject::Create(name, &root);
    auto& rect = g.AddComponent<engine::RectTransform>();
    rect.SetAnchors({0, edge}, {1, edge});
    rect.SetPivot({0.5f, edge});
    rect.SetSizeDelta({0, 0});
    auto& image = g.AddComponent<engine::UiImage>();
    image.SetColor(engine::Color(0.08f, 0.06f, 0.1f, 1));
    image.SetRaycastTarget(false);
    return rect;
}

}  // namespace

void ConversationView::FollowLanguage(engine::Button& button, const std::string& key) {
    if (auto* label = button.GetGameObject().GetComponentInChildren<engine::Text>())
        label->GetGameObject().AddComponent<LocalizedText>().Set(key);
}

ConversationView& ConversationView::Build(engine::GameObject& root, int sortingOrder) {
    screen_canvas::Make(root, "PopUp", sortingOrder);
    auto& view = root.AddComponent<ConversationView>();
    engine::Transform& t = root.GetTransform();
    view.mask_top = Bar("mask_top", t, 1);
    view.mask_bot = Bar("mask_bot", t, 0);

    // Low on the screen, over the bottom bar, so the zoomed scene stays in sight above it.
    engine::RectTransform& dialog = PopUpShell::Rect("dialog", t, {kDialogRestX, 200}, {1040, 480});
    // Anchor and pivot at the bottom centre make the 200 above a height over the screen's lower
    // edge, whatever the screen's height.
    dialog.SetAnchors({0.5f, 0}, {0.5f, 0});
    dialog.SetPivot({0.5f, 0});
    view.dialog = dialog;
    engine::Transform& d = dialog.GetTransform();

    engine::RectTransform& chat = PopUpShell::Rect("chatBox", d, {120, -30}, {800, 400});
    UiSprites::Apply(chat.GetGameObject().AddComponent<engine::UiImage>(), UiSprites::Panel);
    chat.GetTransform().SetLocalScale({0, 0, 0});
    view.chatBox = chat;
    engine::Transform& c = chat.GetTransform();
    engine::UiImage& plate =
        PopUpShell::Image("namePlate", c, UiSprites::ButtonOrange, {-190, 195}, {340, 100});
    plate.SetRaycastTarget(false);
    view.txtCharacterName =
        PopUpShell::Label("txtCharacterName", plate.GetTransform(), "", {0, 6}, {300, 70}, 46);
    engine::Text& line = PopUpShell::Label("txtDialogue", c, "", {0, 20}, {700, 230}, 44, kInk);
    line.SetOutlineWidth(0);
    line.SetWordWrapping(true);
    line.SetRichText(true);
    line.SetAlignment(engine::TextAlignH::Left, engine::TextAlignV::Top);
    view.txtDialogue = line;
    engine::Button& next =
        PopUpShell::PillButton("btnContinue", c, UiSprites::ButtonGreen, "", {200, -150}, {320, 110});
    FollowLanguage(next, "continue");
    // Nothing in this class shows the button again; that is left to the code that runs the lines.
    next.GetGameObject().SetActive(false);
    view.btnContinue = next;

    // In front of the speech box: the speaker leans into it.
    engine::GameObject& picture = engine::GameObject::Create("imgCharacter", &d);
    auto& pictureRect = picture.AddComponent<engine::RectTransform>();
    pictureRect.SetAnchoredPosition({-370, 120});
    pictureRect.SetSizeDelta({320, 320});
    auto& image = picture.AddComponent<engine::UiImage>();
    image.SetRaycastTarget(false);
    // Alpha 0 marks a picture that has not been shown yet: ShowSpeaker fades in only from exactly
    // 0, so later speakers replace one another without a fade.
    image.SetAlpha(0);
    picture.SetActive(false);
    view.imgCharacter = image;
    dialog.GetGameObject().SetActive(false);
    return view;
}

void ConversationView::OnDestroy() {
    // This covers the picture already kept. A load still under way is released by LoadPicture
    // itself when it resumes and finds the view gone.
    AddressablesManager::ReleaseAsset(picture);
    picture.reset();
}

void ConversationView::ShowMask(engine::Ease ease) {
    for (engine::Ref<engine::RectTransform>* bar : {&mask_top, &mask_bot})
        if (engine::RectTransform* rect = bar->Get())
            engine::UiTweens::SizeDelta(*rect, {0, kBarHeight}, kMaskSeconds).SetEase(ease);
    // Size 4.5 against the normal 5 shows nine tenths of the usual height around the same centre.
    if (CameraController* camera = CameraController::instance.Get())
        camera->ZoomToPos(kZoomSize, CameraController::kNormalPosition, kMaskSeconds);
}

engine::Task<void> ConversationView::HideMask(engine::Ease ease) {
    // The bottom bar's height stands for both, since the two are resized together; a bar caught
    // half open also counts as open.
    if (mask_bot && mask_bot->GetSizeDelta().y > 0)
        for (engine::Ref<engine::RectTransform>* bar : {&mask_top, &mask_bot})
            if (engine::RectTransform* rect = bar->Get())
                engine::UiTweens::SizeDelta(*rect, {0, 0}, kMaskSeconds).SetEase(ease);
    // The camera takes 0.5 s and the bars 0.65 s, so a caller resumes while the bars are still
    // closing. Without a camera controller the task ends at once.
    if (CameraController* camera = CameraController::instance.Get()) co_await camera->BackToNormal();
}

engine::Task<void> ConversationView::ShowDialog() {
    engine::Ref<ConversationView> self(this);
    if (engine::RectTransform* box = dialog.Get()) {
        box->GetGameObject().SetActive(true);
        engine::UiTweens::AnchorPosX(*box, 0, 0.25f);
    }
    // The wait is a little shorter than the 0.25 s slide, so the speech box starts to grow just
    // before the dialog comes to rest.
    co_await engine::Delay(200);
    if (!self) co_return;
    if (engine::RectTransform* chat = chatBox.Get())
        co_await engine::Tweens::Scale(chat->GetTransform(), 1.0f, 0.25f).AwaitCompletion();
}

engine::Task<void> ConversationView::ShowSpeaker(Conversation line) {
    engine::Ref<ConversationView> self(this);
    if (txtCharacterName) txtCharacterName->SetText(line.character_name);
    // pictureAddress changes only after a successful load. A speaker with the same picture as the
    // last needs no new load, and an address that failed is tried again on its next line.
    if (line.character_sprite != pictureAddress) {
        co_await LoadPicture(line.character_sprite);
        if (!self) co_return;
    }
    engine::UiImage* image = imgCharacter.Get();
    if (!image || !picture) co_return;
    image->SetSprite(picture);
    // Replaces the placeholder size of 320 by 320 from Build with the sprite's own.
    image->SetNativeSize();
    image->GetGameObject().SetActive(true);
    if (image->GetColor().a == 0) co_await engine::UiTweens::Fade(*image, 1, 0.25f).AwaitCompletion();
}

engine::Task<void> ConversationView::LoadPicture(std::string address) {
    engine::Ref<ConversationView> self(this);
    std::shared_ptr<engine::Sprite> loaded;
    try {
        loaded = co_await AddressablesManager::Load<engine::Sprite>(address);
    } catch (const engine::OperationCanceledException&) {
        // A cancel goes on to the caller; the handler below is for loads that failed, which cost
        // the line its picture but do not stop it.
        throw;
    } catch (const std::exception& e) {
        // The loader logged the address; a line without its face still reads.
        engine::Log::Format("ConversationView: no picture for the speaker: {}", e.what());
        co_return;
    }
    // The view went away during the load, so nobody else holds this sprite and OnDestroy can no
    // longer release it.
    if (!self) {
        AddressablesManager::ReleaseAsset(loaded);
        co_return;
    }
    // The old picture is given up only once the new one is here, which is why a failed load leaves
    // the last face in place. ShowSpeaker puts the new sprite on the image as soon as it resumes.
    AddressablesManager::ReleaseAsset(picture);
    picture = std::move(loaded);
    pictureAddress = std::move(address);
}

void ConversationView::TypeLine(const Conversation& line, std::function<void()> onTyped) {
    engine::Text* text = txtDialogue.Get();
    if (!text) return;
    // Set again for every line, because the language may have changed since Build aligned the text
    // to the left.
    text->SetAlignment(LocalizedText::IsRightToLeft() ? engine::TextAlignH::Right : engine::TextAlignH::Left,
                       engine::TextAlignV::Top);
    text->SetText("");
    const std::string shown = line.languageDialogue.GetText();
    if (!TextWriter::AddWriter_Static(*text, shown, kTimePerCharacter, true, true, onTyped)) {
        // Logged by the typewriter; the player must still be able to go on.
        text->SetText(shown);
        if (onTyped) onTyped();
    }
}

void ConversationView::StopTyping() {
    if (engine::Text* text = txtDialogue.Get()) TextWriter::RemoveWriter_Static(*text);
}
