#pragma once
// The chapter intro conversation on a canvas of its own: letterbox and zoom in, the dialog box in, each
// line's speaker and typed text, Continue once a line is typed, quick-show to finish the typing, and Skip
// (2 s after the start) to end the whole conversation. Whichever of the last line's close and Skip comes
// first closes the canvas, calls the end callback once and releases the canvas; the other does nothing.
// The root component of the transition canvas, instantiated by address for each intro. Main thread only.
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/task/CancellationTokenSource.h"
#include "engine/task/Task.h"
#include "game/story/Conversation.h"

namespace engine {
class Button;
class Sprite;
class RectTransform;
class Text;
class UiImage;
}  // namespace engine

class ChapterTransitionController : public engine::Component {
  public:
    static constexpr const char* kAddress =
        "Assets/ZorvResources/UI/ChapterTransition/ChapterTransition_Canvas.prefab";
    static constexpr float kTimePerCharacter = 0.02f;
    static constexpr float kBarHeight = 150;
    static constexpr float kDialogOutX = -1000;

    // The live canvas: taken at start when no live canvas holds it.
    static inline engine::Ref<ChapterTransitionController> instance;

    engine::Ref<engine::RectTransform> mask_top, mask_bot;
    std::vector<Conversation> conversation;
    engine::Ref<engine::RectTransform> dialog, chatBox;
    engine::Ref<engine::UiImage> imgCharacter;
    engine::Ref<engine::Text> txtCharacterName, txtDialogue;
    engine::Ref<engine::Button> btnContinue;
    engine::Ref<engine::Button> btnSkip;
    engine::CancellationTokenSource cancellationTokenSource;
    engine::Ref<engine::Button> btnQuickShowMsg;
    bool isSkip = false;
    std::function<void()> onDone;
    bool checkDialogDone = false;

    // Registers the canvas template at kAddress.
    static void RegisterPrefab();

    // Called once, right after instantiation, with at least one line. Fire and forget.
    void RunConversation(std::vector<Conversation> lines, std::function<void()> done);
    void Skip();
    void ContinueClick();
    void QuickShowMsg();
    void ShowMask();
    engine::Task<void> HideMask();
    engine::Task<void> ShowDialog();
    engine::Task<void> HideDialog();
    void DestroyThis();

  protected:
    void Start() override;

  private:
    engine::Task<void> Run();
    engine::Task<void> ShowLine(Conversation line);
    engine::Task<void> ShowSkipLater();
    engine::Task<void> CloseAfterLastLine(engine::CancellationToken token);
    engine::Task<void> CloseOnSkip();
    // The one closing latch: the last line's close and Skip each take it before their first step.
    bool TakeClosing();
    void Finish();

    bool closing = false;
    std::vector<std::shared_ptr<engine::Sprite>> loaded;  // the speakers' pictures, given back on release
};
