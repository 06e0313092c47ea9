#pragma once
// Base of the scene managers reached through one static instance per type. The instance is a Ref, so a
// destroyed manager reads as none and the next lookup finds its successor in the loaded scenes.
// A subclass that declares its own Awake replaces the base's creation step.
#include "engine/scene/Component.h"
#include "engine/scene/SceneManager.h"

template <typename T>
class Singleton : public engine::Component {
  public:
    // The live instance, looked up among the active objects of the loaded scenes when empty or destroyed.
    static T* Instance() {
        if (!instance) instance = engine::FindObjectOfType<T>();
        return instance.Get();
    }

  protected:
    // The first object keeps the instance; a later copy removes its whole object.
    void Awake() override {
        if (!instance)
            instance = static_cast<T*>(this);
        else if (instance.Get() != static_cast<T*>(this))
            engine::Destroy(GetGameObject());
    }

    static inline engine::Ref<T> instance;
};
