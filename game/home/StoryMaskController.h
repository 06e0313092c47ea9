#pragma once
// Plays a quest's closing conversation over the chapter scene on the home screen: the letterbox closes in
// and the camera zooms, the dialog box slides in, and each line is typed with its speaker's name and
// picture; Continue shows once the line is fully typed, so no line can be cut short or skipped. After the
// last line the dialog leaves and onDone runs; the letterbox and the zoom stay until the road map calls
// HideMask. A component of the home scene on its own canvas; the first one started is the instance.
#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/task/Task.h"
#include "game/home/ConversationView.h"
#include "game/story/Conversation.h"

namespace engine {
class Transform;
}

class StoryMaskController final : public engine::Component {
  public:
    static inline engine::Ref<StoryMaskController> instance;

    engine::Ref<ConversationView> view;
    std::vector<Conversation> conversation;
    bool checkDialogDone = false;  // the current line has been confirmed

    // Fire and forget. An empty list opens the letterbox and the dialog and never calls onDone: callers
    // skip empty lists.
    void RunConversation(std::vector<Conversation> lines, std::function<void()> onDone);
    void ShowMask();
    // Completes when the camera is back; with the bars closed only the camera returns.
    engine::Task<void> HideMask();
    engine::Task<void> ShowDialog();
    // Completes 200 ms in, while the dialog still slides out.
    engine::Task<void> HideDialog();
    void ContinueClick();

    // The home scene's conversation canvas with its controller.
    static StoryMaskController& Build();

  protected:
    void Start() override;

  private:
    engine::Task<void> Run(std::vector<Conversation> lines, std::function<void()> onDone);
};
