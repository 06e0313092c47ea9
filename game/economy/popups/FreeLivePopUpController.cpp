/*
 * Hands out free lives from a limited stock, one row per life, and shows the remaining stock on a
 * badge. The popup clones its rows from a template according to Configs::CurrentFreeLive and turns
 * the last one into an advert row. A claim on either kind of row ends in ClaimLive, which flies
 * the heart to the header and then takes one from the stock and adds one life. Hearts on their way
 * are counted in the shared heartsInFlight, so quick claims on several rows cannot pass the life
 * limit unnoticed.
 */
#include "game/economy/popups/FreeLivePopUpController.h"

#include <string>

#include "engine/assets/AssetSystem.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/task/Awaitables.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/economy/HeaderUIManager.h"
#include "game/economy/LifeManager.h"
#include "game/foundation/Configs.h"
#include "game/foundation/DestinationOfFlyObject.h"
#include "game/foundation/PopUpAnimation.h"
#include "game/foundation/PopUpShell.h"
#include "game/foundation/SimpleNotifiController.h"
#include "game/foundation/TGlobal.h"
#include "game/foundation/UiSprites.h"
#include "game/services/EventData_AdInteraction.h"
#include "game/services/IronSourceController.h"

// --- the item ----------------------------------------------------------------------------------------------

void FreeLivePopUpItem::RemapReferences(const engine::CloneMap& map) {
    map.Remap(itemCanvasGroup);
    map.Remap(btn_claim_free);
    map.Remap(btn_claim_ad);
    map.Remap(heartTF);
    map.Remap(itemTF);
}

void FreeLivePopUpItem::Start() {
    // The clicks are connected in Start and not in the builder, because the handlers capture this
    // and each row must answer for itself.
    if (engine::Button* free = btn_claim_free.Get())
        freeClick = free->OnClick().Add([this] { ClaimFreeLive(); });
    if (engine::Button* ad = btn_claim_ad.Get()) adClick = ad->OnClick().Add([this] { ClaimAd(); });
}

bool FreeLivePopUpItem::RefusedAsFull() {
    LifeManager* lives = LifeManager::Instance.Get();
    // Hearts still flying count as lives already held. If maxLife is 5, three lives and two hearts
    // in the air make 5, and a further claim is refused. A missing LifeManager also counts as
    // full.
    const bool full = !lives || lives->IsMaxLife() ||
                      lives->currentEnergy + FreeLivePopUpController::heartsInFlight >= Configs::maxLife;
    if (full)
        if (FreeLivePopUpController* popup = FreeLivePopUpController::instance.Get())
            popup->ShowMaxLiveNotifi();
    return full;
}

void FreeLivePopUpItem::ClaimFreeLive() {
    // isClamed is tested first, so a row already used does not bring up the full message.
    if (isClamed || RefusedAsFull()) return;
    ClaimLive().Forget();
}

void FreeLivePopUpItem::ClaimAd() {
    if (isClamed || RefusedAsFull()) return;
    IronSourceController* ads = IronSourceController::instance.Get();
    if (!ads) return;
    EventData_AdInteraction record;
    record.Placement = TrackingPlacement::more_life;
    record.Ad_format = ad_format::Rewarded_value;
    engine::Ref<FreeLivePopUpItem> self(this);
    // The claim starts only from the reward callback. The row may be gone by then, and ClaimLive
    // tests isClamed itself, so a repeated callback does nothing.
    ads->ShowReward(record, [self] {
        if (self) self->ClaimLive().Forget();
    });
}

engine::Task<void> FreeLivePopUpItem::ClaimLive() {
    if (isClamed) co_return;
    // Set before the first wait, so a second tap while the heart flies is turned away.
    isClamed = true;
    engine::Ref<FreeLivePopUpItem> self(this);
    engine::Transform* heart = heartTF.Get();
    // Hides the row's content at once; the heart is moved out of the row just below.
    if (engine::CanvasGroup* group = itemCanvasGroup.Get()) group->SetAlpha(0);
    // Raised before the first wait and lowered just before the life is added, so RefusedAsFull
    // sees the heart during its whole flight.
    ++FreeLivePopUpController::heartsInFlight;
    if (heart) {
        // The heart leaves its fading row for the popup's root, so it stays in sight.
        heart->SetParent(&GetTransform().Root(), true);
        engine::Tweens::Scale(*heart, 1.35f, 0.2f);
    }
    // Shrinks the row's height to 0, which lets the rows below move up.
    if (engine::Transform* row = itemTF.Get())
        if (auto* rect = row->GetGameObject().GetComponent<engine::RectTransform>())
            engine::UiTweens::SizeDelta(*rect, {112.5f, 0}, 0.35f).SetEase(engine::Ease::InBack);
    // The popup can close during the waits below, so the heart is reached through a Ref from here
    // on.
    engine::Ref<engine::Transform> heartRef(heart);
    // Matches the 0.2 seconds of the heart's growth, so the flight begins at its full size.
    co_await engine::Delay(200);
    HeaderUIManager* header = HeaderUIManager::Instance();
    engine::Transform* target = header ? header->lifePack.Get() : nullptr;
    // Without a heart or a header target the flight is skipped, and the claim below still goes
    // through.
    if (heartRef && target) {
        engine::Tweens::Scale(*heartRef, 0.7f, 0.25f);
        engine::Vector3 end = target->GetPosition();
        // The shift follows the widget's scale: 40 units at scale 1, 20 at scale 0.5.
        end.x -= 0.4f * 100 * target->GetLossyScale().x;  // a little left of the widget's centre
        engine::Task<> landed = engine::Tweens::Move(*heartRef, end, 0.25f).AwaitCompletion();
        co_await landed;
    }
    --FreeLivePopUpController::heartsInFlight;
    {
        // Today's stock and the life it became are kept together or not at all.
        engine::PrefsBatch claim;
        // The stock goes down before the life is added, so a badge that refreshes on the energy
        // change reads the lower number.
        FreeLivePopUpController::UseFreeItem();
        if (LifeManager* lives = LifeManager::Instance.Get()) lives->AddEnergy(1);
        claim.Commit();
    }
    // The heart now hangs on the root and no longer on its row, so it has to be hidden separately.
    if (heartRef) heartRef->GetGameObject().SetActive(false);
    // The header is looked up again, as it may have gone during the flight.
    if (HeaderUIManager* still = HeaderUIManager::Instance())
        if (engine::Transform* widget = still->lifePack.Get())
            if (auto* hit = widget->GetGameObject().GetComponent<DestinationOfFlyObject>()) hit->Explosion();
}

// --- the badge ---------------------------------------------------------------------------------------------

void CountFreeLiveTextController::Start() {
    UpdateTotalFreeLiveText();
}

void CountFreeLiveTextController::OnEnable() {
    // The badge refreshes on a change of lives, not on a change of the stock itself. Without a
    // LifeManager there is no subscription, and Start's single update stands.
    if (LifeManager* lives = LifeManager::Instance.Get())
        changed = lives->OnEnergyChange.Add([this] { UpdateTotalFreeLiveText(); });
}

void CountFreeLiveTextController::OnDisable() {
    if (LifeManager* lives = LifeManager::Instance.Get()) lives->OnEnergyChange.Remove(changed);
}

void CountFreeLiveTextController::UpdateTotalFreeLiveText() {
    engine::Text* text = txtTotalFreeLive.Get();
    if (!text) return;
    const int left = Configs::CurrentFreeLive;
    text->SetText(std::to_string(left));
    // The text's parent is the badge itself, and it is hidden when the stock is 0.
    if (engine::Transform* badge = text->GetTransform().GetParent())
        badge->GetGameObject().SetActive(left > 0);
}

// --- the popup ---------------------------------------------------------------------------------------------

void FreeLivePopUpController::Awake() {
    // The first popup keeps the slot; a later one leaves it alone and is not destroyed.
    if (!instance) instance = this;
}

void FreeLivePopUpController::Start() {
    InitFreeLivePopUp();
}

void FreeLivePopUpController::InitFreeLivePopUp() {
    const int n = Configs::CurrentFreeLive;
    engine::GameObject* tpl = pre_live_popup_item.Get();
    engine::Transform* parent = freeLivePopUpItemsParent.Get();
    // Adds rows only up to the stock, keeping those already in the list. The list grows with every
    // pass, even if a clone has no item component, so the loop ends; such an empty entry is
    // skipped below.
    while (static_cast<int>(freeLivePopUpItems.size()) < n && tpl && parent) {
        engine::GameObject& made = engine::Instantiate(*tpl, parent, false);
        freeLivePopUpItems.push_back(made.GetComponent<FreeLivePopUpItem>());
    }
    for (int i = 0; i < n && i < static_cast<int>(freeLivePopUpItems.size()); ++i) {
        FreeLivePopUpItem* item = freeLivePopUpItems[static_cast<std::size_t>(i)].Get();
        if (!item) continue;
        // The template is inactive, so its clones have to be switched on.
        item->GetGameObject().SetActive(true);
        // The last life of the stock costs an advert. A stock of 3 gives two free rows and one
        // advert row, a stock of 1 gives only the advert row, and a stock of 0 gives none.
        if (i == n - 1) {
            if (engine::Button* free = item->btn_claim_free.Get()) free->GetGameObject().SetActive(false);
            if (engine::Button* ad = item->btn_claim_ad.Get()) ad->GetGameObject().SetActive(true);
        }
    }
}

void FreeLivePopUpController::UseFreeItem() {
    // Keeps the stock from going below 0.
    if (Configs::CurrentFreeLive <= 0) {
        engine::Log::Write("No more free items available.");
        return;
    }
    Configs::CurrentFreeLive = Configs::CurrentFreeLive - 1;
}

void FreeLivePopUpController::ShowMaxLiveNotifi() {
    if (SimpleNotifiController* toast = simpleNotifiController.Get())
        toast->ShowSimpleNofi(TGlobal::GetLocalizedString("Zorv", "your_pocket_is_full"));
}

void FreeLivePopUpController::CloseFreeLivePopUp() {
    if (PopUpAnimation* animation = popUp.Get()) animation->ClosePopUp(true);
}

// --- the template ------------------------------------------------------------------------------------------

namespace {

engine::GameObject& BuildItem(engine::Transform& parent) {
    engine::RectTransform& row = PopUpShell::Rect("FreeLivePopUpItem", parent, {0, 0}, {720, 130});
    engine::GameObject& g = row.GetGameObject();
    auto& item = g.AddComponent<FreeLivePopUpItem>();
    item.itemTF = row.GetTransform();
    item.itemCanvasGroup = g.AddComponent<engine::CanvasGroup>();
    PopUpShell::Image("Bg", row.GetTransform(), UiSprites::PanelInner, {0, 0}, {720, 130});
    engine::UiImage& heart =
        PopUpShell::Image("Heart", row.GetTransform(), UiSprites::Heart, {-270, 0}, {110, 110});
    // A child of the heart, so the "+1" flies along with it.
    PopUpShell::Label("Plus", heart.GetTransform(), "+1", {0, 4}, {100, 80}, 44);
    item.heartTF = heart.GetTransform();
    engine::Button& free =
        PopUpShell::PillButton("BtnClaimFree", row.GetTransform(), UiSprites::ButtonGreen,
                               TGlobal::GetLocalizedString("Zorv", "claim"), {150, 0}, {320, 112});
    engine::Button& ad =
        PopUpShell::PillButton("BtnClaimAd", row.GetTransform(), UiSprites::ButtonBlue,
                               TGlobal::GetLocalizedString("Zorv", "watch"), {150, 0}, {320, 112});
    // Both buttons sit in the same place and one of them shows at a time. Rows start out free, and
    // InitFreeLivePopUp swaps the two on the last row.
    ad.GetGameObject().SetActive(false);
    item.btn_claim_free = free;
    item.btn_claim_ad = ad;
    return g;
}

}  // namespace

void FreeLivePopUpController::RegisterPrefab() {
    engine::AssetSystem* assets = engine::AssetSystem::Current();
    if (!assets) return;
    assets->Catalog().RegisterPrefab(kAddress, [] {
        PopUpShell shell =
            PopUpShell::Build("FreeLivePopUp", TGlobal::GetLocalizedString("Zorv", "free_lives"), {860, 880});
        engine::GameObject& root = *shell.root;
        auto& controller = root.AddComponent<FreeLivePopUpController>();
        controller.popUp = *shell.animation;
        engine::Transform& body = shell.body->GetTransform();
        engine::RectTransform& list = PopUpShell::Rect("Items", body, {0, -30}, {720, 640});
        auto& layout = list.GetGameObject().AddComponent<engine::VerticalLayoutGroup>();
        layout.SetSpacing(20);
        // The layout only places the rows and leaves their size alone, so the shrinking in
        // ClaimLive takes effect. Three rows of 130 with gaps of 20 take 430 of the 640 units.
        layout.SetChildControlWidth(false);
        layout.SetChildControlHeight(false);
        layout.SetChildForceExpandWidth(false);
        layout.SetChildForceExpandHeight(false);
        controller.freeLivePopUpItemsParent = list.GetTransform();
        // The template hangs on the body and not on the list, so it takes no place among the rows.
        engine::GameObject& tpl = BuildItem(body);
        tpl.SetActive(false);
        controller.pre_live_popup_item = tpl;
        controller.simpleNotifiController = SimpleNotifiController::Create(body);
        engine::Ref<FreeLivePopUpController> self(controller);
        (void)shell.close->OnClick().Add([self] {
            if (self) self->CloseFreeLivePopUp();
        });
        return std::move(shell.root);
    });
}
