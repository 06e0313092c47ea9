/*
 * Builds the home screen's pager with its three pages, and the bottom bar whose buttons move
 * between them. The pages come first because BuildBar hands the pager to the bar's SelectHolder.
 * The pages are stored as stories, shop, home, while the buttons run shop, home, stories from left
 * to right; a button's indexPage, not its place in either array, names the page it opens. Build
 * returns the home page's transform, so the caller can fill that page.
 */
#include "game/home/HomePages.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/chapter/StoriesPageUIController.h"
#include "game/foundation/HideUIListen.h"
#include "game/foundation/LocalizedText.h"
#include "game/foundation/UiSprites.h"
#include "game/home/BottomButton.h"
#include "game/home/HolderPageController.h"
#include "game/home/SelectHolder.h"
#include "platform/ui/OverlayKit.h"

using engine::Color;
using engine::Vector2;
using platform::OverlayKit;

namespace {

const Color kBar{0.33f, 0.20f, 0.52f, 0.96f};
const Color kHighlight{1.0f, 0.80f, 0.30f};
const Color kSelectedCaption{0.36f, 0.16f, 0.05f};
const Color kPage{0.99f, 0.93f, 0.86f};
constexpr float kBarHeight = 200;
constexpr float kButtonWidth = 340;

PageView MakePage(const std::string& name, engine::Transform& pager, bool withBackdrop = true) {
    // Size and place are provisional: all three pages start at the pager's centre, and
    // HolderPageController::InitHoldePage later sizes them to the canvas and moves the shop and
    // the stories to either side.
    engine::RectTransform& rect = OverlayKit::Rect(name, pager, {0.5f, 0.5f}, {0, 0}, {1080, 1920});
    PageView page;
    page.rectTransform = rect;
    // The pager fades a page through this group, so a page without one would slide but keep its
    // alpha.
    page.canvasGroup = rect.GetGameObject().AddComponent<engine::CanvasGroup>();
    if (withBackdrop)
        OverlayKit::Fill(OverlayKit::Stretch("Backdrop", rect.GetTransform()), kPage).SetRaycastTarget(false);
    return page;
}

struct ButtonSpec {
    const char* name;
    const char* captionKey;
    const UiSprite* icon;
    int indexPage;
    TrackingPlacement placement;
};

BottomButton& MakeButton(const ButtonSpec& spec, int index, float x, engine::Transform& bar) {
    engine::RectTransform& rect =
        OverlayKit::Rect(spec.name, bar, {0.5f, 0.5f}, {x, 0}, {kButtonWidth, kBarHeight});
    // A clear image takes the tap over the whole cell.
    OverlayKit::Fill(rect, Color::Clear());
    engine::GameObject& g = rect.GetGameObject();
    auto& button = g.AddComponent<BottomButton>();
    button.index = index;
    button.indexPage = spec.indexPage;
    button.placement = spec.placement;
    button.selectedColor = kSelectedCaption;
    // -1 is the shop's page index, so of the three buttons only btnShop has this set.
    button.logsShopVisit = spec.indexPage == -1;

    // Both icons use the same sprite: this one is 104 units wide and tinted for the resting state,
    // while iconSelect is 140 wide, untinted and 16 units higher.
    engine::RectTransform& normal =
        OverlayKit::Rect("iconDeSelect", rect.GetTransform(), {0.5f, 0.5f}, {0, 24}, {104, 104});
    auto& normalImage = normal.GetGameObject().AddComponent<engine::UiImage>();
    UiSprites::Apply(normalImage, *spec.icon);
    normalImage.SetColor({0.82f, 0.78f, 0.92f});
    // The icons and the caption ignore raycasts, so a tap on them still lands on the clear image
    // behind.
    normalImage.SetRaycastTarget(false);
    button.iconDeSelect = normalImage;

    engine::RectTransform& selected =
        OverlayKit::Rect("iconSelect", rect.GetTransform(), {0.5f, 0.5f}, {0, 40}, {140, 140});
    button.iconSelect = selected.GetGameObject().AddComponent<engine::CanvasGroup>();
    auto& selectedImage = selected.GetGameObject().AddComponent<engine::UiImage>();
    UiSprites::Apply(selectedImage, *spec.icon);
    selectedImage.SetRaycastTarget(false);

    engine::RectTransform& captionRect =
        OverlayKit::Rect("txt_lable", rect.GetTransform(), {0.5f, 0.5f}, {0, -62}, {kButtonWidth - 20, 60});
    engine::Text& caption = OverlayKit::Label(
        captionRect, "", {.fontSize = 44, .outline = Color{0.47f, 0.21f, 0.81f}, .outlineWidth = 0.25f});
    caption.SetRaycastTarget(false);
    // The label is created empty; its words come from the entry this key names.
    caption.GetGameObject().AddComponent<LocalizedText>().key = spec.captionKey;
    button.txt_lable = caption;

    // The click handler holds a Ref and tests it, so it does nothing once the button is gone.
    engine::Ref<BottomButton> self(button);
    (void)g.AddComponent<engine::Button>().OnClick().Add([self] {
        if (self) self->OnButtonClick();
    });
    return button;
}

void BuildBar(engine::Transform& canvas, HolderPageController& pages) {
    engine::RectTransform& bar = OverlayKit::Rect("BottomBar", canvas, {0.5f, 0}, {0, 0}, {1080, kBarHeight});
    OverlayKit::Rounded(bar, 48, kBar);
    auto& holder = bar.GetGameObject().AddComponent<SelectHolder>();
    bar.GetGameObject().AddComponent<HideUIListen>();
    holder.pageController = pages;
    holder.easing = 0.5f;
    // The centres of three cells 340 wide: together they cover 1020 of the bar's 1080 units and
    // leave 30 free at each end. The same values place the buttons below, so the highlight and the
    // buttons line up.
    holder.xanhPosX = {-kButtonWidth, 0, kButtonWidth};
    // At 316 by 172 the highlight keeps 12 units clear at each side of its cell and 14 above and
    // below. It is added before the buttons, so it lies behind their icons and captions.
    engine::RectTransform& xanh = OverlayKit::Rect("xanh", bar.GetTransform(), {0.5f, 0.5f}, {0, 0},
                                                   {kButtonWidth - 24, kBarHeight - 28});
    OverlayKit::Rounded(xanh, 40, kHighlight).SetRaycastTarget(false);
    holder.xanh = xanh.GetTransform();

    // Listed from left to right to match xanhPosX; reordering one without the other would put the
    // buttons over the wrong places.
    const ButtonSpec specs[3] = {
        {"btnShop", "shop", &UiSprites::IconShop, -1, TrackingPlacement::shop_click},
        {"btnHome", "home", &UiSprites::IconHome, 0, TrackingPlacement::home_click},
        {"btnStories", "stories", &UiSprites::IconStories, 1, TrackingPlacement::story_click},
    };
    // Three numbers describe a button: its slot i, its index i + 1 and its indexPage. The shop is
    // slot 0, index 1, page -1 at x -340; home is slot 1, index 2, page 0 at x 0.
    for (int i = 0; i < 3; ++i)
        holder.buttons[static_cast<std::size_t>(i)] =
            MakeButton(specs[i], i + 1, holder.xanhPosX[static_cast<std::size_t>(i)], bar.GetTransform());
}

}  // namespace

engine::Transform& HomePages::Build(engine::Transform& canvas) {
    engine::RectTransform& area = OverlayKit::Stretch("Pages", canvas);
    engine::RectTransform& pager = OverlayKit::Stretch("HolderPage", area.GetTransform());
    auto& pages = pager.GetGameObject().AddComponent<HolderPageController>();
    // The pages are measured against this fixed area and not against the pager, which is the
    // object that slides.
    pages.canvasParent = area;
    pages.pageView[0] = MakePage("StoriesPage", pager.GetTransform());
    StoriesPageUIController::Build(pages.pageView[0].rectTransform->GetTransform());
    // The two callbacks are static and capture nothing. They look the SelectHolder up when called,
    // so they can be set before the bar exists and do nothing when there is no holder.
    StoriesPageUIController::showHome = [] {
        if (SelectHolder* holder = SelectHolder::Instance()) holder->QuickShowHome();
    };
    StoriesPageUIController::showStoryPage = [] {
        if (SelectHolder* holder = SelectHolder::Instance()) holder->QuickShowStoryPage();
    };
    pages.pageView[1] = MakePage("ShopPage", pager.GetTransform());
    // The chapter scene stands behind the home page.
    pages.pageView[2] = MakePage("HomePage", pager.GetTransform(), false);
    BuildBar(canvas, pages);
    // An intro or a chapter change steps the pages and the bar aside; the stories page stays, since the
    // chapter change plays on it and waits for its Help.
    pages.pageView[1].rectTransform->GetGameObject().AddComponent<HideUIListen>();
    pages.pageView[2].rectTransform->GetGameObject().AddComponent<HideUIListen>();
    return pages.pageView[2].rectTransform->GetTransform();
}
