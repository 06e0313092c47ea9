/*
 * Draws an animated skeleton as part of a canvas. Update advances the state, LateUpdate poses the
 * skeleton and marks the vertices stale, and OnPopulateMesh turns the pose into triangles when the
 * mesh is filled. Skeleton and state are created and reset as a pair, so one null test serves for
 * both.
 */
#include "engine/skeleton/SkeletonGraphic.h"

#include "engine/core/Time.h"
#include "engine/skeleton/SkeletonMesh.h"

namespace engine {

SkeletonGraphic::SkeletonGraphic(const SkeletonGraphic& other) : Graphic(other), scale(other.scale) {
    if (other.skeleton) SetSkeletonData(other.skeleton->GetDataPtr());
}

void SkeletonGraphic::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
    if (!data) {
        skeleton.reset();
        state.reset();
    } else {
        skeleton = std::make_unique<Skeleton>(data);
        state = std::make_unique<AnimationState>(data);
    }
    // Needed for null data too, so that the old triangles are dropped.
    SetVerticesDirty();
}

void SkeletonGraphic::SetScale(float value) {
    scale = value;
    SetVerticesDirty();
}

void SkeletonGraphic::Step(float deltaTime) {
    if (!skeleton) return;
    state->Update(deltaTime);
    LateUpdate();
}

void SkeletonGraphic::Update() {
    if (skeleton) state->Update(Time::DeltaTime());
}

void SkeletonGraphic::LateUpdate() {
    if (!skeleton) return;
    state->Apply(*skeleton);
    skeleton->UpdateWorldTransform();
    SetVerticesDirty();
}

void SkeletonGraphic::OnPopulateMesh(UiMesh& mesh, const Rect&) {
    if (!skeleton) return;
    mesh.Begin(skeleton->GetData().texture);
    const std::size_t first = mesh.vertices.size();
    AppendSkeletonTriangles<UiVertex>(*skeleton, GetDrawColor(), scale, mesh.vertices);
    // Counts just the vertices appended here: growing from 12 to 30 adds 18.
    mesh.subMeshes.back().vertexCount += static_cast<int>(mesh.vertices.size() - first);
}

}  // namespace engine
