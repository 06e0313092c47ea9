#pragma once
// A skeleton animating on a canvas: a Graphic, so it sorts with the canvas, fades with its colour's alpha
// and its canvas groups, and clips under masks. The skeleton's origin sits at the RectTransform's pivot;
// skeleton units are canvas units times scale. A component on a UI object; owns its skeleton and state.
#include <memory>

#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/ui/Graphic.h"

namespace engine {

class SkeletonGraphic final : public Graphic {
  public:
    SkeletonGraphic() = default;
    SkeletonGraphic(const SkeletonGraphic& other);

    // A fresh skeleton in its setup pose and an empty state; null clears both.
    void SetSkeletonData(std::shared_ptr<const SkeletonData> data);
    Skeleton* GetSkeleton() { return skeleton.get(); }
    AnimationState* GetState() { return state.get(); }

    float GetScale() const { return scale; }
    void SetScale(float value);

    // Advances, poses and marks the mesh stale now (the frame does it in Update and LateUpdate).
    void Step(float deltaTime);

  protected:
    void Update() override;
    void LateUpdate() override;
    void OnPopulateMesh(UiMesh& mesh, const Rect& rect) override;

  private:
    std::unique_ptr<Skeleton> skeleton;
    std::unique_ptr<AnimationState> state;
    float scale = 1;
};

}  // namespace engine
