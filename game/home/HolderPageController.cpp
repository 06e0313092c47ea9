/*
 * Lays three pages in a row inside one pager and changes page by sliding the pager while the pages
 * cross-fade. A page index gives the slide in page widths and, through PageSlot, the entry in
 * pageView; the two numberings differ. InitHoldePage has to run before ChangePage, because the
 * slide is measured in the canvasWidth it stores. The shop's content is loaded on demand, under a
 * token source that each new load replaces.
 */
#include "game/home/HolderPageController.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/task/OperationCanceledException.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/foundation/AddressablesManager.h"

namespace {

void FadeTo(const PageView& page, float alpha) {
    if (engine::CanvasGroup* group = page.canvasGroup.Get()) {
        // Pages can change faster than 0.2 s; without this an older fade would pull the same alpha
        // the other way.
        engine::Tweens::Kill(*group);
        engine::UiTweens::Fade(*group, alpha, 0.2f);
    }
}

}  // namespace

// Turns a page index into a pageView entry: -1 (shop) gives 1, 0 (home) gives 2, and the rest give
// 0 (stories).
int HolderPageController::PageSlot(int index) {
    if (index == -1) return 1;
    if (index == 0) return 2;
    return 0;
}

void HolderPageController::InitHoldePage() {
    if (engine::RectTransform* parent = canvasParent.Get()) {
        canvasWidth = parent->GetRect().width;
        canvasHeight = parent->GetRect().height;
    }
    for (PageView& page : pageView)
        if (engine::RectTransform* rect = page.rectTransform.Get())
            rect->SetSizeDelta({canvasWidth, canvasHeight});
    // The shop lies one page right of home and the stories one left: the pager's x is width x index.
    if (engine::RectTransform* shop = pageView[1].rectTransform.Get())
        shop->SetAnchoredPosition({canvasWidth, 0});
    if (engine::RectTransform* stories = pageView[0].rectTransform.Get())
        stories->SetAnchoredPosition({-canvasWidth, 0});
    DisableOutSizeCamCanvas(0);
}

// Fades out the other two pages and leaves the shown page's alpha as it is, unlike ChangePage,
// which also fades the shown one in.
void HolderPageController::DisableOutSizeCamCanvas(int index) {
    const int shown = PageSlot(index);
    for (int i = 0; i < static_cast<int>(pageView.size()); ++i)
        if (i != shown) FadeTo(pageView[i], 0);
}

void HolderPageController::ChangePage(int index, std::function<void()> actionDone) {
    const int shown = PageSlot(index);
    for (int i = 0; i < static_cast<int>(pageView.size()); ++i) FadeTo(pageView[i], i == shown ? 1.f : 0.f);
    if (auto* rect = GetGameObject().GetComponent<engine::RectTransform>()) {
        engine::Tweens::Kill(*rect);
        // The pager moves against the page it reveals: with a width of 1080, index -1 takes it to
        // x -1080, which brings the shop, lying at +1080, to the centre.
        engine::Tween slide =
            engine::UiTweens::AnchorPosX(*rect, canvasWidth * static_cast<float>(index), 0.25f);
        if (actionDone) slide.OnComplete(std::move(actionDone));
    } else if (actionDone) {
        actionDone();
    }
    switch (index) {
        case -1:
            currentPage = PageType::SHOP;
            // Not awaited, so the slide runs while the shop loads; LoadShopPage deals with its own
            // failures.
            if (!shopPage) LoadShopPage().Forget();
            break;
        case 0:
            currentPage = PageType::HOME;
            break;
        case 1:
            currentPage = PageType::STORIES;
            break;
        default:
            break;
    }
}

engine::Task<void> HolderPageController::LoadShopPage() {
    // shopPage stays empty until a load ends, so a second visit during the first load comes here
    // again. The earlier load is cancelled so that the two do not each leave a shop page.
    cancellationTokenSource.Cancel();
    cancellationTokenSource = engine::CancellationTokenSource();
    engine::Ref<HolderPageController> self(this);
    engine::RectTransform* parent = pageView[1].rectTransform.Get();
    if (!parent) co_return;
    engine::Ref<engine::GameObject> page;
    try {
        page = co_await AddressablesManager::InstantiateGameObjectWithParent(
            kShopAddress, parent->GetTransform(), cancellationTokenSource.Token());
    } catch (const engine::OperationCanceledException&) {
        co_return;
    } catch (const std::exception& e) {
        // The next visit tries again.
        engine::Log::Format("HolderPageController: the shop page did not load: {}", e.what());
        co_return;
    }
    // An instance that arrives after the controller is gone has missed OnDestroy and must be
    // released here.
    if (!self || !page) {
        if (page) AddressablesManager::ReleaseInstance(page);
        co_return;
    }
    shopPage = page;
    if (auto* rect = page->GetComponent<engine::RectTransform>()) {
        // The template is a popup; as a page it fills the page.
        rect->SetAnchors({0, 0}, {1, 1});
        rect->SetSizeDelta({0, 0});
        rect->SetAnchoredPosition({0, 0});
    }
    page->GetTransform().SetLocalPosition({0, 0, 0});
}

engine::Transform* HolderPageController::StoriesPage() const {
    engine::RectTransform* rect = pageView[0].rectTransform.Get();
    return rect ? &rect->GetTransform() : nullptr;
}

void HolderPageController::OnDestroy() {
    // The cancel deals with a load still running, the release below with a page already made.
    cancellationTokenSource.Cancel();
    if (shopPage) AddressablesManager::ReleaseInstance(shopPage);
}
