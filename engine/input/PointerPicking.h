#pragma once
// Casts the main camera's ray through the pointer once a frame (UI-events phase), asks the PickProvider
// what it hits, and makes the enter / over / exit / down / up calls on the Pointer3DHandler components of
// the object under it. It does not look at the UI: game code asks Input::IsPointerOverUi() itself.
// Static; the provider is registered by whoever owns it and must be cleared before it dies.
#include <optional>
#include <vector>

#include "engine/input/PickProvider.h"
#include "engine/scene/Component.h"

namespace engine {

class PointerPicking {
  public:
    static void SetProvider(PickProvider* provider) { pickProvider = provider; }
    static PickProvider* GetProvider() { return pickProvider; }

    // The object under the pointer as of this frame's dispatch; empty when none.
    static GameObject* GetObjectUnderPointer() { return over.Get(); }
    static const std::optional<PickHit>& GetLastHit() { return lastHit; }

    // One frame's pick and calls.
    static void Dispatch();
    static void Reset();

  private:
    enum class Call { Enter, Over, Exit, Down, Up };
    static void Send(GameObject* target, Call call);

    static inline PickProvider* pickProvider = nullptr;
    static inline Ref<GameObject> over;
    static inline Ref<GameObject> pressed;  // went down over it; gets the up
    static inline std::optional<PickHit> lastHit;
    static inline std::vector<Ref<Component>> scratch;  // handlers of one call; keeps capacity
};

}  // namespace engine
