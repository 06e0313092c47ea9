#pragma once
// Typed text and editing keys on their way to the focused input field. The window's event pump (or a test)
// queues them; the event system hands them to the selected object in the next UI-events phase, in order.
// Static; main thread only.
#include <string>
#include <vector>

namespace engine {

enum class UiKey { Backspace, Enter, Escape };

// Mixed into a Component that edits text while it is the selected object.
class TextInputHandler {
  public:
    virtual ~TextInputHandler() = default;
    virtual void OnTextInput(const std::string& utf8) = 0;
    virtual void OnKey(UiKey key) = 0;
    virtual void OnSelect() {}
    virtual void OnDeselect() {}
};

class UiTextInput {
  public:
    struct Entry {
        bool isKey = false;
        UiKey key = UiKey::Enter;
        std::string text;  // UTF-8, when not a key
    };
    static void QueueText(std::string utf8) { queue.push_back({false, UiKey::Enter, std::move(utf8)}); }
    static void QueueKey(UiKey key) { queue.push_back({true, key, {}}); }
    // Moves the queued entries into out (cleared first); the queue keeps its capacity.
    static void Take(std::vector<Entry>& out) {
        out.clear();
        out.swap(queue);
    }
    static void Clear() { queue.clear(); }

  private:
    static inline std::vector<Entry> queue;
};

}  // namespace engine
