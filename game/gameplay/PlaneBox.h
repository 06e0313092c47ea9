#pragma once
// One slot of the slot bar: its sprite, warning overlay, merge particle and the marker of the point where an
// object rests. The bar lays the slots out and assigns objects; the slot plays its bumps and warning blink.
// A component of the bar's child objects; lives with the level scene.
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/task/Task.h"
#include "engine/tween/Sequence.h"
#include "game/gameplay/PlaneBoxState.h"

class MatchObject;

class PlaneBox : public engine::Component {
  public:
    int index = 0;  // position in UnderBoxController::planeBoxes, set by the bar
    PlaneBoxState planeBoxState = PlaneBoxState::Empty;
    engine::Ref<engine::SpriteRenderer> sprSlot;             // tinted by the place bump
    engine::Ref<engine::SpriteRenderer> sprSlotWarning;      // its alpha blinks
    engine::Ref<engine::SpriteRenderer> sprGlowSlotWarning;  // scene value; nothing animates it
    engine::Ref<engine::ParticleSystem> vfxMerge;
    engine::Ref<MatchObject> matchObject;
    engine::Ref<engine::Transform> centerPosTf;
    engine::Vector3 centerPos;
    bool isShowingNhapNhay = false;
    engine::Sequence fadeSequence;

    // --- centre point
    void SetCenterPos();
    engine::Vector3 GetCenterPos() const { return centerPos; }

    // --- occupant
    void ApplyObject(MatchObject& _matchObject);
    void ResetBox();
    // The occupant stands within 0.5 of the slot along x. Needs an occupant (false without one, logged).
    bool IsTruePosition() const;

    // --- bumps and effects
    // The slot tints warm and dips along local z, then comes back.
    void SetPlaceAnim();
    // After delay seconds: four linear steps of local z, each after the one before.
    void SetCorrectAnim(float delay);
    // "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA"; anything else logs a warning and gives opaque white.
    static engine::Color HexToRGB(std::string_view hex);
    void PlayMergeVfx();

    // --- last-slot warning; a running blink is not started twice
    engine::Task<void> ShowNhapNhay();
    void HideNhapNhay();

  protected:
    void RemapReferences(const engine::CloneMap& map) override;
};
