/*
 * Shows dialogs and notices one at a time from two independent queues, so a notice and a dialog
 * can be up together. The front entry of each queue is the one on screen: a request is shown at
 * once only if its queue was empty, and a button press removes the front and shows the next. Both
 * live on one canvas, built on first use, whose widgets are reused by rewriting their texts. An
 * entry therefore has to stay in its queue for as long as it is displayed.
 */
#include "platform/ui/UiModalPresenter.h"

#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenRunner.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTweens.h"
#include "platform/ui/OverlayKit.h"

namespace platform {

namespace {

using engine::Color;
using engine::Vector2;

// Partly transparent, so the game stays visible but darkened behind a dialog.
constexpr Color dimColor{0.06f, 0.03f, 0.14f, 0.62f};
constexpr Color panelColor{1.0f, 0.985f, 0.96f, 1};
constexpr Color headerColor{0.55f, 0.42f, 0.88f, 1};
constexpr Color titleOutline{0.33f, 0.22f, 0.62f, 1};
constexpr Color inkColor{0.27f, 0.17f, 0.45f, 1};
constexpr Color acceptColor{0.35f, 0.80f, 0.40f, 1};
constexpr Color acceptOutline{0.16f, 0.46f, 0.20f, 1};
constexpr Color declineColor{0.86f, 0.83f, 0.95f, 1};
constexpr Color noticeColor{0.20f, 0.14f, 0.36f, 0.96f};
constexpr Color okColor{1.0f, 0.80f, 0.22f, 1};
constexpr Color shadowColor{0.04f, 0.02f, 0.12f, 0.5f};

// Panel units on the scaled canvas; the offsets in Build are derived from these.
constexpr Vector2 panelSize{920, 880};
constexpr float headerHeight = 190;
constexpr Vector2 buttonSize{390, 136};

}  // namespace

// Dialogs still waiting are dropped with the queue, and their answer callbacks are not called.
UiModalPresenter::~UiModalPresenter() {
    // Destroys wait for the end of the frame: a press before then must not reach this presenter.
    for (const engine::Ref<engine::Button>& b : {accept, decline, noticeOk})
        if (engine::Button* button = b.Get()) button->OnClick().Clear();
    if (engine::GameObject* g = root.Get())
        if (engine::SceneManager* scenes = engine::SceneManager::Current()) scenes->Destroy(*g);
}

// The request is copied into the queue, so the caller need not keep it. A size of 1 after the push
// means nothing was showing; otherwise Answer brings this one up in its turn.
void UiModalPresenter::Ask(const ModalRequest& request, std::function<void(bool)> answer) {
    dialogs.push_back({request, std::move(answer)});
    if (dialogs.size() == 1) ShowDialog(dialogs.front().request);
}

void UiModalPresenter::Notice(std::string_view text) {
    // Makes an owned string from the view, whose characters may not outlive the call.
    notices.emplace_back(text);
    if (notices.size() == 1) ShowNotice(notices.front());
}

// Also used to go straight from one dialog to the next, so it replaces all four texts and restarts
// the entrance each time.
void UiModalPresenter::ShowDialog(const ModalRequest& request) {
    if (!root) Build();
    OverlayKit::EnsureEventSystem();
    title->SetText(request.title);
    body->SetText(request.text);
    acceptLabel->SetText(request.acceptLabel);
    declineLabel->SetText(request.declineLabel);
    dialog->SetActive(true);
    if (engine::TweenRunner* runner = engine::TweenRunner::Current()) {
        engine::Transform& t = panel->GetTransform();
        // Tweens left from a dialog answered quickly are stopped before the start values are set,
        // or they would go on changing the scale and alpha.
        runner->Kill(t);
        runner->Kill(*dialogGroup);
        t.SetLocalScale({0.86f, 0.86f, 1});
        dialogGroup->SetAlpha(0);
        // OutBack runs slightly past full size before settling. Only the pop-up scales; the fade
        // acts on the whole dialog, dimmed screen included.
        engine::Tweens::Scale(t, engine::Vector3{1, 1, 1}, 0.28f)
            .SetEase(engine::Ease::OutBack)
            .SetUpdate(true);
        engine::UiTweens::Fade(*dialogGroup, 1, 0.16f).SetUpdate(true);
    } else {
        dialogGroup->SetAlpha(1);
    }
}

// With A on screen and B waiting, answering A shows B and then runs A's callback. If that callback
// asks C, C queues behind B. With nothing waiting, the dialog is hidden first and such a C is
// shown at once.
void UiModalPresenter::Answer(bool accepted) {
    if (dialogs.empty()) return;
    // Moved out before the pop, which destroys the queue's entry along with its callback.
    Pending answered = std::move(dialogs.front());
    dialogs.pop_front();
    if (!dialogs.empty())
        ShowDialog(dialogs.front().request);
    else if (engine::GameObject* d = dialog.Get())
        d->SetActive(false);
    // Last, so an answer that asks again queues behind the dialogs already waiting.
    answered.answer(accepted);
}

void UiModalPresenter::ShowNotice(const std::string& text) {
    if (!root) Build();
    OverlayKit::EnsureEventSystem();
    noticeText->SetText(text);
    notice->SetActive(true);
}

// The panel stays up while more notices wait and just changes its text; it is hidden after the
// last one.
void UiModalPresenter::DismissNotice() {
    if (notices.empty()) return;
    notices.pop_front();
    if (!notices.empty())
        ShowNotice(notices.front());
    else if (engine::GameObject* n = notice.Get())
        n->SetActive(false);
}

// Needs both a queued entry and an active object, so it is false before the first Build and when a
// parent has been switched off.
bool UiModalPresenter::IsDialogShown() const {
    const engine::GameObject* d = dialog.Get();
    return !dialogs.empty() && d && d->IsActiveInHierarchy();
}

bool UiModalPresenter::IsNoticeShown() const {
    const engine::GameObject* n = notice.Get();
    return !notices.empty() && n && n->IsActiveInHierarchy();
}

void UiModalPresenter::Build() {
    engine::GameObject& r =
        OverlayKit::RootCanvas("ServiceDialogs", sortingOrder, engine::CanvasScaleMode::ScaleWithScreenSize);
    engine::Transform& t = r.GetTransform();

    // The notice first, so a dialog's dimmed screen covers it. Nothing behind it is blocked.
    // Each panel sits in a holder with its shadow, so the two show, hide and scale together.
    engine::RectTransform& holder = OverlayKit::Rect("Notice", t, {0.5f, 0}, {0, 320}, {980, 190});
    engine::RectTransform& n = OverlayKit::Stretch("Panel", holder.GetTransform());
    OverlayKit::ShadowBehind(n, 48, 28, 14, shadowColor);
    OverlayKit::Rounded(n, 48, noticeColor);
    engine::GameObject& textObject = engine::GameObject::Create("Text", &n.GetTransform());
    auto& textRect = textObject.AddComponent<engine::RectTransform>();
    textRect.SetAnchors({0, 0}, {1, 1});
    textRect.SetOffsetMin({44, 18});
    // The right margin of 236 clears the OK button: 170 wide, 34 from the edge, with 32 between it
    // and the text.
    textRect.SetOffsetMax({-236, -18});
    noticeText = OverlayKit::Label(textRect, "", {.fontSize = 38, .color = Color::White(), .wrap = true});
    noticeText->SetAlignment(engine::TextAlignH::Left, engine::TextAlignV::Middle);
    noticeText->SetAutoSizing(true, 24, 38);
    noticeOk = OverlayKit::PillButton("OkButton", n.GetTransform(), {1, 0.5f}, {-34, 4}, {170, 104}, okColor,
                                      noticeButtonText, {.fontSize = 46, .color = inkColor});
    (void)noticeOk->OnClick().Add([this] { DismissNotice(); });
    // Refers to the holder rather than the panel, so that hiding the notice takes its shadow
    // along.
    notice = holder.GetGameObject();
    holder.GetGameObject().SetActive(false);

    engine::RectTransform& d = OverlayKit::Stretch("Dialog", t);
    // Sits on the dialog's outermost object, so one alpha fades the dimmed screen and the panel
    // together.
    dialogGroup = d.GetGameObject().AddComponent<engine::CanvasGroup>();
    // The dimmed screen takes every tap outside the panel: a dialog is answered by its buttons only.
    OverlayKit::Fill(OverlayKit::Stretch("Dim", d.GetTransform()), dimColor);

    engine::RectTransform& popUp =
        OverlayKit::Rect("PopUp", d.GetTransform(), {0.5f, 0.5f}, {0, 30}, panelSize);
    engine::RectTransform& p = OverlayKit::Stretch("Panel", popUp.GetTransform());
    OverlayKit::ShadowBehind(p, 60, 44, 26, shadowColor);
    OverlayKit::Rounded(p, 60, panelColor);
    engine::Transform& pt = p.GetTransform();
    // The same corner radius as the panel makes the top corners coincide. The seam below covers
    // the lowest 64 of the header's 190, enough to hide its lower corners of radius 60.
    OverlayKit::Rounded(OverlayKit::Rect("Header", pt, {0.5f, 1}, {0, 0}, {panelSize.x, headerHeight}), 60,
                        headerColor);
    // Squares off the header's lower corners where it meets the panel's body.
    OverlayKit::Fill(OverlayKit::Rect("Seam", pt, {0.5f, 1}, {0, -(headerHeight - 64)}, {panelSize.x, 64}),
                     headerColor);
    title = OverlayKit::Label(
        OverlayKit::Rect("Title", pt, {0.5f, 1}, {0, -20}, {840, headerHeight - 40}), "",
        {.fontSize = 70, .color = Color::White(), .outline = titleOutline, .outlineWidth = 0.3f});
    title->SetAutoSizing(true, 40, 70);
    // Starts 230 below the panel's top and ends at 620. The buttons' upper edge is at 680 (880 -
    // 64 - 136), so long text shrinks towards 26 rather than reaching them.
    body = OverlayKit::Label(OverlayKit::Rect("Body", pt, {0.5f, 1}, {0, -(headerHeight + 40)}, {800, 390}),
                             "", {.fontSize = 44, .color = inkColor, .wrap = true});
    body->SetAutoSizing(true, 26, 44);
    body->SetLineSpacing(8);

    // Centres at -220 and 220 with a width of 390 leave 50 between the buttons and 45 to each side
    // of the panel.
    decline = OverlayKit::PillButton("DeclineButton", pt, {0.5f, 0}, {-220, 64}, buttonSize, declineColor, "",
                                     {.fontSize = 46, .color = inkColor});
    // The button is created with an empty label, and its text object is looked up here so that
    // ShowDialog can fill it in.
    declineLabel = decline->GetGameObject().GetComponentInChildren<engine::Text>();
    accept = OverlayKit::PillButton(
        "AcceptButton", pt, {0.5f, 0}, {220, 64}, buttonSize, acceptColor, "",
        {.fontSize = 46, .color = Color::White(), .outline = acceptOutline, .outlineWidth = 0.3f});
    acceptLabel = accept->GetGameObject().GetComponentInChildren<engine::Text>();
    (void)accept->OnClick().Add([this] { Answer(true); });
    (void)decline->OnClick().Add([this] { Answer(false); });

    // The holder, not the inner panel, is what ShowDialog scales, which keeps the shadow in step.
    panel = popUp;
    dialog = d.GetGameObject();
    d.GetGameObject().SetActive(false);
    // ShowDialog and ShowNotice both test this reference, so whichever runs first builds the
    // widgets for the two of them.
    root = r;
}

}  // namespace platform
