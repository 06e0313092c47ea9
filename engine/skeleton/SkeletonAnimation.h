#pragma once
// A skeleton animating in the world: poses its Skeleton from its AnimationState each frame and hands the
// triangles to a SpriteMeshRenderer on the same object (added when missing), in the object's xy plane.
// A component; the skeleton and state are made by SetSkeletonData and live with the component.
#include <memory>

#include "engine/scene/Component.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"

namespace engine {

class SpriteMeshRenderer;

class SkeletonAnimation : public Component {
  public:
    SkeletonAnimation() = default;
    SkeletonAnimation(const SkeletonAnimation& other);

    // A fresh skeleton in its setup pose and an empty state; null clears both.
    void SetSkeletonData(std::shared_ptr<const SkeletonData> data);
    // Null before SetSkeletonData.
    Skeleton* GetSkeleton() { return skeleton.get(); }
    AnimationState* GetState() { return state.get(); }

    // World units per skeleton unit (0.01: the art's pixels at 100 per unit).
    float GetScale() const { return scale; }
    void SetScale(float value) { scale = value; }

    // Poses and rebuilds the triangles now (the frame does it in Update and LateUpdate); dt in seconds.
    void Step(float deltaTime);

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

  private:
    SpriteMeshRenderer& Renderer();
    void RebuildMesh();

    std::unique_ptr<Skeleton> skeleton;
    std::unique_ptr<AnimationState> state;
    float scale = 0.01f;
};

}  // namespace engine
