#pragma once
// Answers the pointer's 3D pick with the physics world's ray cast, so taps reach the object whose collider
// is under the pointer. Registered by the app for its lifetime.
#include "engine/input/PickProvider.h"

namespace app {

class PhysicsPicker final : public engine::PickProvider {
  public:
    PhysicsPicker();
    ~PhysicsPicker() override;
    PhysicsPicker(const PhysicsPicker&) = delete;
    PhysicsPicker& operator=(const PhysicsPicker&) = delete;

    std::optional<engine::PickHit> Pick(const engine::Ray& ray) override;
};

}  // namespace app
