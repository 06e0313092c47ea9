/*
 * Dims the level behind a popup: enabling fades bg in from clear, FadeOutBg fades it away, and
 * disabling hides the header and leaves bg clear.
 */
#include "game/level_screens/GamePopupSimple.h"

#include "engine/ui/UiTweens.h"
#include "game/level_screens/LevelPanelServices.h"

void GamePopupSimple::OnEnable() {
    if (engine::UiImage* image = bg.Get()) {
        engine::Color c = image->GetColor();
        // Starts from zero alpha, whatever the image held, so the fade is seen in full.
        image->SetColor({c.r, c.g, c.b, 0});
        engine::UiTweens::Fade(*image, 0.85f, 0.35f);
    }
}

void GamePopupSimple::OnDisable() {
    LevelPanelServices::HideHeader();
    if (engine::UiImage* image = bg.Get()) {
        engine::Color c = image->GetColor();
        image->SetColor({c.r, c.g, c.b, 0});
    }
}

void GamePopupSimple::FadeOutBg() {
    if (engine::UiImage* image = bg.Get()) engine::UiTweens::Fade(*image, 0, 0.25f);
}
