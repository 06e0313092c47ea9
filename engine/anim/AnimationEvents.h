#pragma once
// Binds the names in clip events (and other data) to methods of component types, the way an editor binds
// them: Register<T>("ShowFinalPanel", &T::ShowFinalPanel) once at start, then Send calls that method on
// every component of the object that is a T. Process-wide; main thread only.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/scene/Component.h"

namespace engine {

class GameObject;

class AnimationEvents {
  public:
    template <typename T>
    static void Register(std::string name, void (T::*method)()) {
        Add(std::move(name), [method](Component& c, const ClipEvent&) {
            T* t = dynamic_cast<T*>(&c);
            if (t) (t->*method)();
            return t != nullptr;
        });
    }
    template <typename T>
    static void Register(std::string name, void (T::*method)(const ClipEvent&)) {
        Add(std::move(name), [method](Component& c, const ClipEvent& e) {
            T* t = dynamic_cast<T*>(&c);
            if (t) (t->*method)(e);
            return t != nullptr;
        });
    }

    // Calls the methods registered under e.function on the object's enabled components; returns how many
    // ran. None logs once per call, naming the event and the object.
    static int Send(GameObject& target, const ClipEvent& e);

  private:
    using Handler = std::function<bool(Component&, const ClipEvent&)>;
    static void Add(std::string name, Handler handler);
    static std::map<std::string, std::vector<Handler>, std::less<>>& Handlers();
};

}  // namespace engine
