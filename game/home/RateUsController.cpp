/*
 * Builds the rate-us popup and keeps its stars, button and pointing hand in step with the player's
 * choice. A tap on a star goes through RateUsStarSelect to SetStarClick, which stores the index,
 * relights the row and switches the button's look. RateUs reads that stored index when the button
 * is pressed. RegisterPrefab puts the builder for all of this into the asset catalog under
 * kAddress.
 */
#include "game/home/RateUsController.h"

#include "engine/assets/AssetSystem.h"
#include "engine/scene/Transform.h"
#include "engine/system/UrlOpener.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/foundation/LocalizedText.h"
#include "game/foundation/OstrelNativeCode.h"
#include "game/foundation/PopUpAnimation.h"
#include "game/foundation/PopUpShell.h"
#include "game/home/RateUsStarSelect.h"

namespace {

const engine::Color kInactive{0.72f, 0.70f, 0.70f};

}  // namespace

void RateUsController::Awake() {
    if (!instance) instance = this;
}

void RateUsController::Start() {
    if (RateUsStarSelect* fifth = stars[4].Get()) PointHand(fifth->GetTransform(), 50, -50);
    // An index of -1 lies below each star's own, so the popup opens with the row unlit and the
    // button grey.
    SetStarClick(-1);
}

void RateUsController::PointHand(engine::Transform& at, float dx, float dy) {
    engine::Transform* hand = handTF.Get();
    if (!hand) return;
    const engine::Vector3 p = at.GetPosition();
    // The offsets are canvas units; the canvas's scale turns them into world units.
    const engine::Vector3 scale = at.GetLossyScale();
    // With a canvas scale of 0.01, an offset of 10 becomes 0.1 world units. The template sets the
    // hand's pivot on its fingertip, so this position is where the finger points.
    hand->SetPosition({p.x + dx * scale.x, p.y + dy * scale.y, 0});
}

// Indexes count from 0, so of the five stars only index 4 passes the test. Until then the hand
// points at that star, afterwards at the button. A choice of 2 lights stars 0 to 2 and darkens 3
// and 4.
void RateUsController::SetStarClick(int index) {
    rateStar = index;
    if (index > 3) {
        SetActiveRateUs();
        if (btn_RateUs) PointHand(btn_RateUs->GetTransform(), 30, -10);
    } else {
        if (RateUsStarSelect* fifth = stars[4].Get()) PointHand(fifth->GetTransform(), 10, -10);
        SetInActiveRateUs();
    }
    for (const auto& star : stars) {
        if (!star) continue;
        if (index >= star->index)
            star->SetActive();
        else
            star->SetDeActive();
    }
}

// Changes only the look: the button takes clicks in either state, and RateUs does the refusing.
void RateUsController::SetActiveRateUs() {
    if (btn_RateUs) btn_RateUs->SetColor(engine::Color::White());
    if (txtOkActive) txtOkActive->SetActive(true);
    if (txtOkInActive) txtOkInActive->SetActive(false);
}

void RateUsController::SetInActiveRateUs() {
    if (btn_RateUs) btn_RateUs->SetColor(kInactive);
    if (txtOkActive) txtOkActive->SetActive(false);
    if (txtOkInActive) txtOkInActive->SetActive(true);
}

std::string RateUsController::StorePageUrl() {
    return "https://" + OstrelNativeCode::StoreHost() +
           "/store/apps/details?id=" + OstrelNativeCode::ApplicationId();
}

void RateUsController::RateUs() {
    // Also covers the initial -1, when no star has been tapped.
    if (rateStar <= 3) return;
    engine::UrlOpener::Open(StorePageUrl());
    if (PopUpAnimation* animation = popUp.Get()) animation->ClosePopUp(true);
}

// --- the template ------------------------------------------------------------------------------------------

void RateUsController::RegisterPrefab() {
    engine::AssetSystem* assets = engine::AssetSystem::Current();
    if (!assets) return;
    assets->Catalog().RegisterPrefab(kAddress, [] {
        PopUpShell shell = PopUpShell::Build("RateUsCanvas", "", {900, 900});
        shell.title->GetGameObject().AddComponent<LocalizedText>().key = "rate_us";
        auto& rate = shell.root->AddComponent<RateUsController>();
        rate.popUp = *shell.animation;
        engine::Transform& body = shell.body->GetTransform();
        engine::Text& message =
            PopUpShell::Label("TxtMessage", body, "", {0, 200}, {760, 180}, 50, {0.45f, 0.24f, 0.12f});
        message.SetOutlineWidth(0);
        message.SetWordWrapping(true);
        message.GetGameObject().AddComponent<LocalizedText>().key = "rate_us_message";
        for (int i = 0; i < 5; ++i) {
            // Centres the row on the middle star: x runs -300, -150, 0, 150, 300.
            const float x = (static_cast<float>(i) - 2) * 150;
            engine::UiImage& slot =
                PopUpShell::Image("Star" + std::to_string(i + 1), body, UiSprites::Star, {x, 10}, {140, 140});
            slot.SetColor({0.35f, 0.30f, 0.30f, 0.35f});
            auto& star = slot.GetGameObject().AddComponent<RateUsStarSelect>();
            star.index = i;
            engine::UiImage& lit =
                PopUpShell::Image("imgStar", slot.GetTransform(), UiSprites::Star, {0, 0}, {140, 140});
            // The lit star covers its slot at the same size, so it must let taps through to the
            // slot's button.
            lit.SetRaycastTarget(false);
            star.imgStar = lit.GetGameObject();
            engine::Ref<RateUsStarSelect> self(star);
            (void)slot.GetGameObject().AddComponent<engine::Button>().OnClick().Add([self] {
                if (self) self->StarClick();
            });
            rate.stars[static_cast<std::size_t>(i)] = star;
        }
        engine::Button& button =
            PopUpShell::PillButton("BtnRateUs", body, UiSprites::ButtonGreen, "", {0, -220}, {400, 140});
        rate.btn_RateUs = button.GetGameObject().GetComponent<engine::UiImage>();
        // Looked up before the grey label is added under the same button, so the search meets the
        // pill's own label.
        engine::Text* active = button.GetGameObject().GetComponentInChildren<engine::Text>();
        active->GetGameObject().AddComponent<LocalizedText>().key = "rate";
        rate.txtOkActive = active->GetGameObject();
        engine::Text& inactive = PopUpShell::Label("TxtOkInActive", button.GetTransform(), "", {0, 4},
                                                   {360, 100}, 58, {0.92f, 0.92f, 0.92f});
        inactive.GetGameObject().AddComponent<LocalizedText>().key = "rate";
        rate.txtOkInActive = inactive.GetGameObject();
        engine::UiImage& hand = PopUpShell::Image("Hand", body, UiSprites::Hand, {0, 0}, {120, 120});
        // The hand lies over the star or button it points at and must not swallow the tap.
        hand.SetRaycastTarget(false);
        // The fingertip is the point the hand shows.
        hand.GetGameObject().GetComponent<engine::RectTransform>()->SetPivot({0.39f, 0.96f});
        rate.handTF = hand.GetTransform();

        // The callbacks hold a Ref, so a click that comes after the popup is destroyed does
        // nothing.
        engine::Ref<RateUsController> self(rate);
        (void)button.OnClick().Add([self] {
            if (self) self->RateUs();
        });
        auto close = [self] {
            if (self && self->popUp) self->popUp->ClosePopUp(true);
        };
        (void)shell.close->OnClick().Add(close);
        // The root is a member of shell, so a plain return would try to copy it instead of handing
        // it over.
        return std::move(shell.root);
    });
}
