#include "game/gameplay/RocketModelItem.h"

void RocketModelItem::Awake() {
    // A copy made from a live model brings its own renderers, not the original's.
    meshRenderers.clear();
    for (engine::MeshRenderer* r : GetGameObject().GetComponentsInChildren<engine::MeshRenderer>(true))
        meshRenderers.emplace_back(*r);
}

void RocketModelItem::PlayFxExposion() {
    if (trailHolder) trailHolder->SetActive(false);
    if (fxExplosion) fxExplosion->SetActive(true);
    for (const auto& r : meshRenderers)
        if (r) r->SetEnabled(false);
}

void RocketModelItem::SetLoopAnim() {
    if (trailHolder) trailHolder->SetActive(true);
}
