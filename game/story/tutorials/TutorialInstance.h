#pragma once
// The level tutorials' rule of one at a time: the first object made keeps the class's Instance, and a
// later one removes its own object.
#include "engine/scene/Ref.h"
#include "engine/scene/SceneManager.h"

template <typename T>
bool ClaimTutorialInstance(engine::Ref<T>& instance, T& self) {
    if (instance && instance.Get() != &self) {
        engine::Destroy(self.GetGameObject());
        return false;
    }
    instance = self;
    return true;
}
