/*
 * Passes typed, deleted and assigned text through Change, which applies the limit, stores the
 * text, refreshes the display and then notifies if asked. Focus follows the event system's
 * selection: OnSelect and OnDeselect flip focused, and text and keys are ignored while it is
 * false.
 */
#include "engine/ui/InputField.h"

#include "engine/text/Utf8.h"
#include "engine/ui/EventSystem.h"

namespace engine {

// A clone takes the text and settings but starts unfocused and without the original's listeners.
InputField::InputField(const InputField& other)
    : Component(other),
      text(other.text),
      characterLimit(other.characterLimit),
      interactable(other.interactable),
      textComponent(other.textComponent),
      placeholder(other.placeholder) {}

void InputField::RemapReferences(const CloneMap& map) {
    map.Remap(textComponent);
    map.Remap(placeholder);
}

void InputField::SetTextComponent(Text* value) {
    textComponent = value;
    Show();
}

void InputField::SetPlaceholder(Graphic* value) {
    placeholder = value;
    Show();
}

void InputField::Show() {
    if (Text* t = textComponent.Get()) {
        // Typed text is shown as typed: a "<" must not start a colour tag.
        t->SetRichText(false);
        t->SetText(text);
    }
    if (Graphic* p = placeholder.Get()) p->SetEnabled(text.empty());
}

void InputField::Change(std::string value, bool notify) {
    if (characterLimit > 0) {
        // Counting and cutting in code points keeps a multi-byte character from being split.
        std::u32string points = Utf8::Decode(value);
        if (points.size() > static_cast<std::size_t>(characterLimit)) {
            points.resize(static_cast<std::size_t>(characterLimit));
            value = Utf8::Encode(points);
        }
    }
    // Compared after the cut, so typing at the end of a full field changes nothing and raises no
    // event.
    if (value == text) return;
    text = std::move(value);
    Show();
    if (notify) onValueChanged.Invoke(text);
}

void InputField::SetText(std::string value) {
    Change(std::move(value), true);
}
void InputField::SetTextWithoutNotify(std::string value) {
    Change(std::move(value), false);
}

void InputField::ActivateInputField() {
    if (EventSystem* es = EventSystem::Current()) es->SetSelectedGameObject(&GetGameObject());
}

void InputField::DeactivateInputField() {
    EventSystem* es = EventSystem::Current();
    // Clearing the selection makes the event system report the lost focus. With no event system,
    // or another object selected, OnDeselect is called directly so that the edit still ends.
    if (es && es->GetCurrentSelectedGameObject() == &GetGameObject())
        es->SetSelectedGameObject(nullptr);
    else
        OnDeselect();
}

void InputField::OnSelect() {
    if (!interactable || !IsActiveAndEnabled()) return;
    focused = true;
}

void InputField::OnDeselect() {
    if (!focused) return;
    // Cleared before the event, so a listener that deactivates the field again does not raise
    // onEndEdit twice.
    focused = false;
    onEndEdit.Invoke(text);
}

void InputField::OnTextInput(const std::string& utf8) {
    if (!focused) return;
    // Line breaks end nothing in a one-line field; they are dropped.
    std::string typed;
    for (char c : utf8)
        if (c != '\n' && c != '\r') typed.push_back(c);
    Change(text + typed, true);
}

void InputField::OnKey(TextKey key) {
    if (!focused) return;
    if (key == TextKey::Backspace) {
        if (text.empty()) return;
        std::u32string points = Utf8::Decode(text);
        // Removes one code point, not one byte, so a two-byte letter goes whole.
        points.pop_back();
        Change(Utf8::Encode(points), true);
    } else {
        DeactivateInputField();
    }
}

}  // namespace engine
