/*
 * Plays the landing reaction of a fly target: a particle effect and a scale tween up, whose
 * completion starts the tween back. The resting x and y scale is captured once, in Start or, with
 * no target assigned, on the first landing, and each bump returns to it.
 */
#include "game/foundation/DestinationOfFlyObject.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

using engine::Tweens;

void DestinationOfFlyObject::Start() {
    if (engine::Transform* t = targetScale.Get()) {
        engine::Vector3 s = t->GetLocalScale();
        originScale = {s.x, s.y};
    }
}

void DestinationOfFlyObject::RemapReferences(const engine::CloneMap& map) {
    map.Remap(hitParticle);
    map.Remap(txtText);
    map.Remap(targetScale);
}

void DestinationOfFlyObject::Explosion() {
    if (!targetScale) {
        targetScale = GetTransform();
        engine::Vector3 s = GetTransform().GetLocalScale();
        originScale = {s.x, s.y};
    }
    engine::Transform& t = *targetScale;
    // Stops a bump still running so that two tweens don't compete for the scale. The resting scale
    // is not read again here, so landings in quick succession cannot make it grow.
    Tweens::Kill(t);
    if (engine::ParticleSystem* p = hitParticle.Get()) p->Play();
    engine::Ref<engine::Transform> bumped(t);
    // z goes to 0 rather than back: a flat UI destination shows no z, so only x and y are restored.
    const engine::Vector3 back{originScale.x, originScale.y, 0};
    const float half = duration;
    Tweens::Scale(t, scale, duration).SetEase(engine::Ease::InBack).OnComplete([bumped, back, half] {
        if (engine::Transform* b = bumped.Get()) Tweens::Scale(*b, back, half).SetEase(engine::Ease::OutBack);
    });
}

void DestinationOfFlyObject::SetText(const std::string& text) {
    engine::Text* label = txtText.Get();
    if (!label) return;
    if (!label->GetGameObject().IsActiveSelf()) label->GetGameObject().SetActive(true);
    label->SetText(text);
}
