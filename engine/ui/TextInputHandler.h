#pragma once
// Mixed into a Component that edits text while it is the selected object; the event system hands it the
// typed text and keys from engine/input's TextInput queue.
#include <string>

#include "engine/input/TextInput.h"

namespace engine {

class TextInputHandler {
  public:
    virtual ~TextInputHandler() = default;
    virtual void OnTextInput(const std::string& utf8) = 0;
    virtual void OnKey(TextKey key) = 0;
    virtual void OnSelect() {}
    virtual void OnDeselect() {}
};

}  // namespace engine
