/*
 * Fits the tray to the span of the active slots. Fit first settles whether the final slot is
 * active, because inactive slots are left out of the span. It then compares the span with the last
 * one drawn and redraws the plates only when an end has moved.
 */
#include "game/gameplay/BarTray.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Color.h"
#include "game/foundation/HudSprites.h"
#include "game/gameplay/PlaneBox.h"
#include "game/gameplay/UnderBoxController.h"

namespace {
constexpr float kMargin = 0.17f;  // tray beyond the outer slots' centres, on top of half a slot
constexpr float kDepth = 1.08f;   // along z, world units
}  // namespace

void BarTray::Fit() {
    UnderBoxController* controller = bar.Get();
    if (!controller) return;
    if (PlaneBox* final = controller->finalPaneBox.Get()) {
        // The final slot counts as unlocked once it is in the controller's row.
        const bool unlocked = std::find(controller->planeBoxes.begin(), controller->planeBoxes.end(),
                                        controller->finalPaneBox) != controller->planeBoxes.end();
        if (final->GetGameObject().IsActiveSelf() != unlocked) final->GetGameObject().SetActive(unlocked);
    }
    float lo = 0, hi = 0;
    bool any = false;
    for (const auto& ref : controller->planeBoxes) {
        const PlaneBox* slot = ref.Get();
        if (!slot || !slot->GetGameObject().IsActiveSelf()) continue;
        const float x = slot->GetTransform().GetLocalPosition().x;
        // The first slot seeds both ends; starting from 0 would stretch a row lying wholly to one
        // side.
        lo = any ? std::min(lo, x) : x;
        hi = any ? std::max(hi, x) : x;
        any = true;
    }
    if (!any) return;
    if (fitted && std::fabs(lo - fittedMin) < 1e-4f && std::fabs(hi - fittedMax) < 1e-4f) return;
    fitted = true;
    fittedMin = lo;
    fittedMax = hi;
    // One spacing adds half a slot at each end: centres at -3 and 3 with a spacing of 1 give 6 + 1
    // + 0.34 = 7.34.
    const float width = hi - lo + std::fabs(controller->distance_x) + 2 * kMargin;
    engine::Vector3 p = GetTransform().GetLocalPosition();
    GetTransform().SetLocalPosition({(lo + hi) * 0.5f, p.y, p.z});
    if (plate) plate->SetSprite(HudSprites::Plate(width, kDepth, 0.34f, engine::Color{0.62f, 0.49f, 0.86f}));
    if (shadow)
        shadow->SetSprite(HudSprites::Plate(width + 0.3f, kDepth + 0.3f, 0.45f,
                                            engine::Color{0.25f, 0.12f, 0.35f, 0.35f}, 0.2f));
}
