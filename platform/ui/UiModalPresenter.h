#pragma once
// Draws the services' dialogs and notices with the engine UI, over the game: a dialog is a rounded panel
// with a soft shadow over a dimmed screen, its title, its text and two buttons (decline left, accept
// right); a notice is a small panel near the bottom with its line and an "OK" button, which leaves the
// game playable. Dialogs and notices asked while one is up wait their turn. Owned by the runtime beside the
// services (it outlives them); its objects live across scene loads and are made on first use.
// Main thread only.
#include <deque>
#include <functional>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/services/ModalPresenter.h"

namespace platform {

class UiModalPresenter final : public ModalPresenter {
  public:
    // Over the banner, under a full-screen advert.
    static constexpr int sortingOrder = 31000;
    static constexpr const char* noticeButtonText = "OK";

    UiModalPresenter() = default;
    ~UiModalPresenter() override;
    UiModalPresenter(const UiModalPresenter&) = delete;
    UiModalPresenter& operator=(const UiModalPresenter&) = delete;

    void Ask(const ModalRequest& request, std::function<void(bool accepted)> answer) override;
    void Notice(std::string_view text) override;

    // --- what is on screen, for tests and screenshots; null before first use
    bool IsDialogShown() const;
    bool IsNoticeShown() const;
    std::size_t WaitingDialogs() const { return dialogs.size(); }
    engine::Button* AcceptButton() const { return accept.Get(); }
    engine::Button* DeclineButton() const { return decline.Get(); }
    engine::Button* NoticeButton() const { return noticeOk.Get(); }
    engine::Text* TitleText() const { return title.Get(); }
    engine::Text* BodyText() const { return body.Get(); }
    engine::Text* NoticeText() const { return noticeText.Get(); }

  private:
    struct Pending {
        ModalRequest request;
        std::function<void(bool)> answer;
    };

    void Build();
    void ShowDialog(const ModalRequest& request);
    void Answer(bool accepted);
    void ShowNotice(const std::string& text);
    void DismissNotice();

    std::deque<Pending> dialogs;      // the front one is on screen
    std::deque<std::string> notices;  // likewise

    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::GameObject> dialog;
    engine::Ref<engine::CanvasGroup> dialogGroup;
    engine::Ref<engine::RectTransform> panel;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> body;
    engine::Ref<engine::Button> accept;
    engine::Ref<engine::Button> decline;
    engine::Ref<engine::Text> acceptLabel;
    engine::Ref<engine::Text> declineLabel;
    engine::Ref<engine::GameObject> notice;
    engine::Ref<engine::Text> noticeText;
    engine::Ref<engine::Button> noticeOk;
};

}  // namespace platform
