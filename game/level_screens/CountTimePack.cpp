/*
 * Switches the timer widget between its normal and warning looks and keeps its text. The
 * references are optional: a missing object, sprite or text is skipped.
 */
#include "game/level_screens/CountTimePack.h"

namespace {
void Show(const engine::Ref<engine::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}
}  // namespace

void CountTimePack::Start() {
    Show(redBg, false);
    Show(bgAlmostOutOfTime, false);
    isShowingWarning = false;
    SetFill(fillGreen);
}

void CountTimePack::SetFill(const std::shared_ptr<engine::Sprite>& sprite) {
    if (fillBar && sprite) fillBar->SetSprite(sprite);
}

void CountTimePack::ShowWarning() {
    isShowingWarning = true;
    Show(redBg, true);
    SetFill(fillRed);
    Show(bgAlmostOutOfTime, true);
}

void CountTimePack::ShowFillGreen() {
    SetFill(fillGreen);
}

void CountTimePack::HideWarning() {
    isShowingWarning = false;
    Show(bgAlmostOutOfTime, false);
}

// Unlike HideWarning this also hides the red backdrop, but the fill keeps its red sprite until
// ShowFillGreen is called.
void CountTimePack::CancelWarning() {
    isShowingWarning = false;
    Show(redBg, false);
    Show(bgAlmostOutOfTime, false);
}

void CountTimePack::UpdateTimerUI(const std::string& text) {
    timerText = text;
    if (txtTimer) txtTimer->SetText(text);
}

std::string CountTimePack::GetTimerText() const {
    return txtTimer ? txtTimer->GetText() : timerText;
}
