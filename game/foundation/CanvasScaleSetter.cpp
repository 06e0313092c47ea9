#include "game/foundation/CanvasScaleSetter.h"

#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "game/foundation/DataController.h"

void CanvasScaleSetter::Start() {
    auto* scaler = GetComponent<engine::CanvasScaler>();
    if (!scaler) return;
    // Before the data controller has started, the screen itself gives the same ratio.
    const float aspect = DataController::Instance ? DataController::Instance->screenAspect
                                                  : static_cast<float>(engine::Screen::Height()) /
                                                        static_cast<float>(engine::Screen::Width());
    if (aspect > kTallAspect) scaler->SetMatchWidthOrHeight(0.5f);
}
