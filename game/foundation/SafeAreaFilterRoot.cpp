/*
 * Turns the safe area's pixel edges into screen fractions for the anchors: from y 100, 2200 high
 * on a 2400 screen, gives about 0.042 to 0.958.
 */
#include "game/foundation/SafeAreaFilterRoot.h"

#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"

void SafeAreaFilterRoot::Start() {
    auto* rect = GetComponent<engine::RectTransform>();
    if (!rect) return;
    const engine::Screen::SafeRect area = engine::Screen::SafeArea();
    const float w = static_cast<float>(engine::Screen::Width()),
                h = static_cast<float>(engine::Screen::Height());
    rect->SetAnchors({area.x / w, area.y / h}, {(area.x + area.width) / w, (area.y + area.height) / h});
}
