/*
 * Plays a skeleton in the world by turning its current pose into triangles for a mesh renderer on
 * the same object. Update moves the animation clock; LateUpdate writes the pose, works out the
 * world transforms and refills the vertices, in that order, because each stage reads what the one
 * before it wrote. The skeleton and state are made and dropped together, so testing the skeleton
 * covers both.
 */
#include "engine/skeleton/SkeletonAnimation.h"

#include "engine/core/Time.h"
#include "engine/render/SpriteMeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/skeleton/SkeletonMesh.h"

namespace engine {

SkeletonAnimation::SkeletonAnimation(const SkeletonAnimation& other) : Component(other), scale(other.scale) {
    // The copy shares the data but gets its own new skeleton and state, without the original's
    // playback or skin.
    if (other.skeleton) SetSkeletonData(other.skeleton->GetDataPtr());
}

void SkeletonAnimation::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
    if (!data) {
        skeleton.reset();
        state.reset();
    } else {
        skeleton = std::make_unique<Skeleton>(data);
        state = std::make_unique<AnimationState>(data);
    }
    RebuildMesh();
}

SpriteMeshRenderer& SkeletonAnimation::Renderer() {
    if (auto* r = GetComponent<SpriteMeshRenderer>()) return *r;
    return GetGameObject().AddComponent<SpriteMeshRenderer>();
}

void SkeletonAnimation::Awake() {
    Renderer();
}

void SkeletonAnimation::OnEnable() {
    Renderer().SetEnabled(true);
}

void SkeletonAnimation::OnDisable() {
    // Looks the renderer up instead of calling Renderer(), so that disabling does not add one.
    if (auto* r = GetComponent<SpriteMeshRenderer>()) r->SetEnabled(false);
}

void SkeletonAnimation::Step(float deltaTime) {
    if (!skeleton) return;
    state->Update(deltaTime);
    state->Apply(*skeleton);
    skeleton->UpdateWorldTransform();
    RebuildMesh();
}

void SkeletonAnimation::Update() {
    if (!skeleton) return;
    state->Update(Time::DeltaTime());
}

void SkeletonAnimation::LateUpdate() {
    if (!skeleton) return;
    // Posed after every Update, so an animation set this frame shows this frame.
    state->Apply(*skeleton);
    skeleton->UpdateWorldTransform();
    RebuildMesh();
}

void SkeletonAnimation::RebuildMesh() {
    auto* r = GetComponent<SpriteMeshRenderer>();
    if (!r) return;
    auto& verts = r->Vertices();
    // Cleared before the skeleton test, so null data also empties what was drawn.
    verts.clear();
    if (!skeleton) return;
    r->SetTexture(skeleton->GetData().texture);
    AppendSkeletonTriangles<SpriteMeshVertex>(*skeleton, Color::White(), scale, verts);
}

}  // namespace engine
