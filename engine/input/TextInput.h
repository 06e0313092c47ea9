#pragma once
// Typed text and editing keys on their way to whatever edits text (the UI's focused input field). The
// window's event pump, or a test, queues them; the UI takes them in its next events phase, in order.
// Static; main thread only.
#include <string>
#include <utility>
#include <vector>

namespace engine {

enum class TextKey { Backspace, Enter, Escape };

class TextInput {
  public:
    struct Entry {
        bool isKey = false;
        TextKey key = TextKey::Enter;
        std::string text;  // UTF-8, when not a key
    };
    static void QueueText(std::string utf8) { queue.push_back({false, TextKey::Enter, std::move(utf8)}); }
    static void QueueKey(TextKey key) { queue.push_back({true, key, {}}); }
    // Moves every queued entry into out (cleared first), keeping both vectors' capacity.
    static void Take(std::vector<Entry>& out) {
        out.clear();
        out.swap(queue);
    }
    static void Clear() { queue.clear(); }

  private:
    static inline std::vector<Entry> queue;
};

}  // namespace engine
