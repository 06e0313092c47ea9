/*
 * Keeps a process-wide table from event names to handlers and delivers a clip event to a game
 * object's components through it. Each handler tests the component's type itself, so one name can
 * serve several types.
 */
#include "engine/anim/AnimationEvents.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace engine {

std::map<std::string, std::vector<AnimationEvents::Handler>, std::less<>>& AnimationEvents::Handlers() {
    static std::map<std::string, std::vector<Handler>, std::less<>> handlers;
    return handlers;
}

void AnimationEvents::Add(std::string name, Handler handler) {
    Handlers()[std::move(name)].push_back(std::move(handler));
}

int AnimationEvents::Send(GameObject& target, const ClipEvent& e) {
    int calls = 0;
    auto it = Handlers().find(e.function);
    if (it != Handlers().end()) {
        // A snapshot: a method may add or destroy components.
        std::vector<Ref<Component>> components;
        for (const auto& c : target.Components()) components.emplace_back(c.get());
        // The reference is resolved again before each handler, because an earlier handler may have
        // destroyed or disabled the component.
        for (const Ref<Component>& ref : components)
            for (const Handler& h : it->second)
                if (Component* c = ref.Get(); c && c->IsEnabled() && h(*c, e)) ++calls;
    }
    if (calls == 0) Log::Format("animation event '{}' on '{}' has no receiver", e.function, target.GetName());
    return calls;
}

}  // namespace engine
