#pragma once
// A one-line text box: pressing it focuses it (it becomes the event system's selected object), typed text
// and Backspace edit it, Enter or a press elsewhere ends the edit. Shows its text in textComponent and its
// placeholder while empty. Text arrives through TextInput. A component on a UI object.
#include <string>

#include "engine/events/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextInputHandler.h"

namespace engine {

class InputField final : public Component, public TextInputHandler {
  public:
    InputField() = default;
    InputField(const InputField& other);

    const std::string& GetText() const { return text; }
    // Notifies onValueChanged when the text changes.
    void SetText(std::string value);
    void SetTextWithoutNotify(std::string value);
    // Code points; 0 is no limit.
    int GetCharacterLimit() const { return characterLimit; }
    void SetCharacterLimit(int value) { characterLimit = value < 0 ? 0 : value; }
    bool GetInteractable() const { return interactable; }
    void SetInteractable(bool value) { interactable = value; }

    Text* GetTextComponent() const { return textComponent.Get(); }
    void SetTextComponent(Text* value);
    Graphic* GetPlaceholder() const { return placeholder.Get(); }
    void SetPlaceholder(Graphic* value);

    bool IsFocused() const { return focused; }
    // Focuses it through the event system, as a press does.
    void ActivateInputField();
    void DeactivateInputField();

    Event<const std::string&>& OnValueChanged() { return onValueChanged; }
    Event<const std::string&>& OnEndEdit() { return onEndEdit; }

    void OnTextInput(const std::string& utf8) override;
    void OnKey(TextKey key) override;
    void OnSelect() override;
    void OnDeselect() override;

  protected:
    void RemapReferences(const CloneMap& map) override;

  private:
    void Show();
    void Change(std::string value, bool notify);

    std::string text;
    int characterLimit = 0;
    bool interactable = true;
    bool focused = false;
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;
};

}  // namespace engine
