#pragma once
// The screen of a story conversation: two letterbox bars, and the dialog box that slides in from the left
// with the speaker's picture beside a speech box holding the speaker's name, the line and Continue; and the
// steps every line takes on it (speaker, typing). The player that runs the lines owns the order and the way
// out. A component at the root of the conversation's canvas; it keeps the speaker's picture while it shows
// and releases it with itself.
#include <functional>
#include <memory>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/task/Task.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/story/Conversation.h"

namespace engine {
class GameObject;
}

class ConversationView final : public engine::Component {
  public:
    static constexpr float kBarHeight = 150;
    static constexpr float kDialogRestX = -1000;  // off screen to the left
    static constexpr float kTimePerCharacter = 0.02f;

    engine::Ref<engine::RectTransform> mask_top, mask_bot;  // a bar is as tall as its box, 0 when closed
    engine::Ref<engine::RectTransform> dialog;
    engine::Ref<engine::RectTransform> chatBox;  // shown by scaling from 0 to 1
    engine::Ref<engine::UiImage> imgCharacter;
    engine::Ref<engine::Text> txtCharacterName, txtDialogue;
    engine::Ref<engine::Button> btnContinue;

    // Makes root a full-screen canvas on the pop-up layer at sortingOrder and builds the parts and the
    // view on it: bars closed, dialog out, Continue hidden.
    static ConversationView& Build(engine::GameObject& root, int sortingOrder);

    // Bars to kBarHeight and the camera in on the scene over 0.65 s; nothing awaited.
    void ShowMask(engine::Ease ease);
    // Bars closed (when open) and the camera back to normal; completes when the camera is back.
    engine::Task<void> HideMask(engine::Ease ease);
    // The dialog slides in, then the speech box grows.
    engine::Task<void> ShowDialog();
    // The line's speaker: name as written, picture at its own size, faded in when it was hidden. A picture
    // that cannot load leaves the last one (or none) with a log line; the line still plays.
    engine::Task<void> ShowSpeaker(Conversation line);
    // Types the line's text in the current language at kTimePerCharacter, its rest kept invisible, replacing
    // any writer on the line; onTyped once it is complete. Without a typewriter the line shows whole.
    void TypeLine(const Conversation& line, std::function<void()> onTyped);
    // The button's label shows that entry of the "Zorv" table in the current language.
    static void FollowLanguage(engine::Button& button, const std::string& key);
    // Drops the line's writer unfinished, before the view goes.
    void StopTyping();

  protected:
    void OnDestroy() override;

  private:
    engine::Task<void> LoadPicture(std::string address);
    std::shared_ptr<engine::Sprite> picture;
    std::string pictureAddress;
};
