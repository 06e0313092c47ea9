/*
 * Builds the shop's template, then fills and stacks its rows. The builder that RegisterPrefab
 * hands to the catalog creates the coin cards and records them in coinElement and sections, with
 * the rows of buildOffers going in first. When a built shop starts, InitShop writes the packs into
 * those cards, hides the spare ones and has the rows stacked again once the starter-pack card is
 * decided. The order of both lists is therefore the order on screen.
 */
#include "game/economy/ShopController.h"

#include <algorithm>

#include "engine/assets/AssetSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/economy/HeaderUIManager.h"
#include "game/economy/IAPController.h"
#include "game/economy/ShopElementDetails.h"
#include "game/economy/StarterPackManager.h"
#include "game/foundation/AddressablesManager.h"
#include "game/foundation/Configs.h"
#include "game/foundation/PopUpShell.h"
#include "game/foundation/TGlobal.h"

namespace {

// Without a scene manager the answer is false, so the shop sets itself up as a popup with its
// close button shown.
bool OnHomeScene() {
    engine::SceneManager* scenes = engine::SceneManager::Current();
    return scenes && scenes->GetActiveScene().GetName() == "Menu";
}

}  // namespace

void ShopController::OnEnable() {
    // Paired with the Show in OnDisable, so the bar returns whenever the shop is switched off, not
    // only through its close button.
    if (HeaderUIManager* header = HeaderUIManager::Instance()) header->Hide();
}

void ShopController::OnDisable() {
    if (HeaderUIManager* header = HeaderUIManager::Instance()) header->Show();
}

void ShopController::Start() {
    InitShop();
}

void ShopController::InitShop() {
    const bool home = OnHomeScene();
    // This replaces the whole local position, so an x or y given to the popup earlier is lost as
    // well.
    if (!home) GetTransform().SetLocalPosition({0, 0, -850});
    if (btnClose) btnClose->SetActive(!home);
    const IAPController* iap = IAPController::Instance.Get();
    // Without a store controller the list is empty and every coin card ends up hidden.
    const std::vector<CoinPack> packs = iap ? iap->shop.coin_pack : std::vector<CoinPack>{};
    if (packs.size() > coinElement.size())
        engine::Log::Format("ShopController: {} coin packs for {} cards; the rest have no card", packs.size(),
                            coinElement.size());
    // With 8 packs and 6 cards, 6 are filled and the log tells of the rest; with 4 packs the last
    // two cards are hidden.
    const std::size_t filled = std::min(packs.size(), coinElement.size());
    for (std::size_t i = 0; i < coinElement.size(); ++i) {
        ShopElementDetails* card = coinElement[i].Get();
        if (!card) continue;
        if (i < filled) card->InitData(packs[i]);
        // A card with no pack would sell nothing.
        card->GetGameObject().SetActive(i < filled);
    }
    // Comes last because it also stacks the rows.
    CheckBuyStarterPack();
}

void ShopController::CheckBuyStarterPack() {
    // The card is switched before the layout, which skips rows that are off.
    if (starterPack) starterPack->SetActive(StarterPackManager::IsOfferRunning());
    LayoutSections();
}

// Two shown rows of 300 and 860 units land at 0 and -324, and the content becomes 1208 high: the
// gap after the last row is counted too.
void ShopController::LayoutSections() {
    constexpr float gap = 24;
    float top = 0;
    for (const engine::Ref<engine::RectTransform>& row : sections) {
        // Asks for the row's own switch, so rows keep their places while a parent is inactive.
        if (!row || !row->GetGameObject().IsActiveSelf()) continue;
        row->SetAnchoredPosition({0, -top});
        top += row->GetSizeDelta().y + gap;
    }
    if (scroll && scroll->GetContent()) scroll->GetContent()->SetSizeDelta({1000, top});
}

void ShopController::DestroyShop() {
    engine::SceneManager* scenes = engine::SceneManager::Current();
    // The hook runs before the release, which gives up this shop's own object. Once ads are
    // removed there is no advert to bring back, so it is skipped.
    if (scenes && scenes->GetActiveScene().GetName() == "GamePlay" && !Configs::isRemoveAdsFull &&
        onClosedInLevel)
        onClosedInLevel();
    AddressablesManager::ReleaseInstance(engine::Ref<engine::GameObject>(GetGameObject()));
}

// --- the template ------------------------------------------------------------------------------------------

void ShopController::RegisterPrefab() {
    engine::AssetSystem* assets = engine::AssetSystem::Current();
    if (!assets) return;
    assets->Catalog().RegisterPrefab(kAddress, [] {
        PopUpShell shell =
            PopUpShell::Build("ShopUI", TGlobal::GetLocalizedString("Zorv", "shop"), {1040, 1500});
        engine::GameObject& root = *shell.root;
        auto& shop = root.AddComponent<ShopController>();
        shop.btnClose = shell.close->GetGameObject();
        // In from the corner: the body is nearly as wide as the screen.
        shell.close->GetComponent<engine::RectTransform>()->SetAnchoredPosition(
            {1040 / 2 - 80, 1500 / 2 - 20});
        engine::RectTransform& view =
            PopUpShell::Rect("Viewport", shell.body->GetTransform(), {0, -50}, {1000, 1320});
        // Clear but hit, so a drag anywhere on the list scrolls it.
        view.GetGameObject().AddComponent<engine::UiImage>().SetColor({1, 1, 1, 0});
        view.GetGameObject().AddComponent<engine::RectMask2D>();
        auto& list = view.GetGameObject().AddComponent<engine::ScrollRect>();
        list.SetHorizontal(false);
        // The height of 0 is a placeholder until LayoutSections sizes the content to its rows.
        engine::RectTransform& content = PopUpShell::TopRect("Content", view.GetTransform(), 0, 0, {1000, 0});
        list.SetContent(&content);
        shop.scroll = list;
        // Called before the coin grid joins sections, which puts the offers above it. The hook is
        // read when the builder runs, so it may be set after RegisterPrefab.
        if (buildOffers) buildOffers(shop, content.GetTransform());

        const engine::Color ink{0.45f, 0.24f, 0.12f};
        constexpr int columns = 3;
        constexpr int cards = 6;
        constexpr float cardHeight = 420, gap = 20;
        // Rounds up: (6 + 3 - 1) / 3 gives 2 rows, and the grid is 2 * 440 - 20 = 860 high, with
        // no gap below the last row.
        constexpr int rows = (cards + columns - 1) / columns;
        engine::RectTransform& grid = PopUpShell::TopRect("CoinCards", content.GetTransform(), 0, 0,
                                                          {1000, rows * (cardHeight + gap) - gap});
        for (int i = 0; i < cards; ++i) {
            // The columns sit at -320, 0 and 320. Integer division picks the row, so i = 4 lands
            // at x 0, 440 below the top.
            const float x = static_cast<float>(i % columns - 1) * 320.f;
            const float top = static_cast<float>(i / columns) * (cardHeight + gap);
            engine::RectTransform& cell = PopUpShell::TopRect("CoinCard" + std::to_string(i + 1),
                                                              grid.GetTransform(), x, top, {300, cardHeight});
            UiSprites::Apply(cell.GetGameObject().AddComponent<engine::UiImage>(), UiSprites::PanelInner);
            auto& card = cell.GetGameObject().AddComponent<ShopElementDetails>();
            // The coin picture grows with the card, from 150 for the first to 210 for the sixth.
            PopUpShell::Image("ImgCash", cell.GetTransform(), UiSprites::Coin, {0, 80},
                              {150 + 12.f * i, 150 + 12.f * i});
            card.txtValue =
                PopUpShell::Label("TxtValue", cell.GetTransform(), "", {0, -40}, {270, 70}, 56, ink);
            engine::Button& buy = PopUpShell::PillButton("BtnBuy", cell.GetTransform(),
                                                         UiSprites::ButtonGreen, "", {0, -140}, {250, 110});
            card.txtPrice = buy.GetGameObject().GetComponentInChildren<engine::Text>();
            // The handler tests this reference, so a tap after the card is gone does nothing.
            engine::Ref<ShopElementDetails> self(card);
            (void)buy.OnClick().Add([self] {
                if (self) self->BuyProductClick();
            });
            shop.coinElement.emplace_back(card);
        }
        shop.sections.emplace_back(grid);
        // Gives the list a first size; InitShop repeats this when the starter-pack card has been
        // shown or hidden.
        shop.LayoutSections();
        engine::Ref<ShopController> self(shop);
        (void)shell.close->OnClick().Add([self] {
            if (self) self->DestroyShop();
        });
        // A plain return does not move a member out of a local, so the root is moved explicitly.
        return std::move(shell.root);
    });
}
