/*
 * Keeps the bottom bar's highlight, button states and visible page in step with currentPage.
 * MoveXanh changes the page and the buttons at once and then leaves the highlight to Update, which
 * moves it a little each frame until the time is up. The QuickShow methods go through the button's
 * own SlectPage and set the header around it.
 */
#include "game/home/SelectHolder.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/scene/Transform.h"
#include "game/economy/HeaderUIManager.h"
#include "game/home/BottomButton.h"
#include "game/home/HolderPageController.h"
#include "game/level_screens/LevelInfoCanvas.h"

namespace {

void ShowHeader(bool show) {
    HeaderUIManager* header = HeaderUIManager::Instance();
    if (!header) return;
    if (show)
        header->Show();
    else
        header->Hide();
}

}  // namespace

void SelectHolder::Start() {
    SetButtonStates(currentPage - 1);
}

// The index is 1-based and the arrays are 0-based: index 3 uses slot 2. The range check comes
// before currentPage changes, so a bad index leaves the bar as it was.
void SelectHolder::MoveXanh(int index) {
    if (index == currentPage || index < 1 || index > static_cast<int>(buttons.size())) return;
    currentPage = index;
    engine::Transform* highlight = xanh.Get();
    const std::size_t slot = static_cast<std::size_t>(index - 1);
    if (highlight && slot < xanhPosX.size()) {
        moveStart = highlight->GetLocalPosition();
        // Only x moves: the bar's pivot sits at its bottom, so the highlight's own height is not 0.
        moveEnd = {xanhPosX[slot], moveStart.y, moveStart.z};
        moveT = 0;
        moving = true;
    }
    // The move's first step changes the page at once, before the highlight has moved.
    if (BottomButton* button = buttons[slot].Get())
        if (HolderPageController* pages = pageController.Get()) {
            pages->ChangePage(button->indexPage);
            // The header belongs to the home page; the shop and the stories pages have their own tops.
            ShowHeader(pages->currentPage == PageType::HOME);
        }
    StepHighlight();
    SetButtonStates(currentPage - 1);
}

void SelectHolder::Update() {
    if (!moving) return;
    // moveT is the share of the move done, not seconds: with easing 0.5, a frame of 0.02 s adds
    // 0.04.
    moveT += engine::Time::DeltaTime() / easing;
    StepHighlight();
}

void SelectHolder::StepHighlight() {
    engine::Transform* highlight = xanh.Get();
    if (!highlight) {
        moving = false;
        return;
    }
    const float c = std::clamp(moveT, 0.f, 1.f);
    // Smoothstep, slow at both ends: a quarter of the time gives 0.0625 * 2.5 = 0.156 of the way,
    // and half the time gives 0.5.
    const float s = c * c * (3 - 2 * c);
    highlight->SetLocalPosition(moveStart + (moveEnd - moveStart) * s);
    // The last frame usually overshoots 1; the clamp above has then already put the highlight
    // exactly on its end position, so the move can stop.
    if (moveT > 1) moving = false;
}

void SelectHolder::SetButtonStates(int index) {
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
        BottomButton* button = buttons[static_cast<std::size_t>(i)].Get();
        if (!button) continue;
        if (i == index)
            button->SetSelect();
        else
            button->SetNormal();
    }
}

void SelectHolder::QuickShowHome() {
    ShowHeader(true);
    if (BottomButton* home = buttons[1].Get()) home->SlectPage();
    ShowHeader(true);
}

void SelectHolder::QuickShowShop() {
    LevelInfoCanvas* preLevel = LevelInfoCanvas::Instance.Get();
    // An open level info screen is closed before the page changes, so it doesn't stay up over the
    // shop.
    if (preLevel && preLevel->GetGameObject().IsActiveInHierarchy()) preLevel->QuickDestroy();
    ShowHeader(false);
    if (BottomButton* shop = buttons[0].Get()) shop->SlectPage();
}

void SelectHolder::QuickShowStoryPage() {
    if (BottomButton* stories = buttons[2].Get()) stories->SlectPage();
    ShowHeader(false);
}
