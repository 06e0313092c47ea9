/*
 * Assembles the race's widgets in code and hands them to the components that drive them. Build
 * makes the home button first, then an object that carries the LevelRaceManager and, as its child,
 * the panel with its card, rows and buttons. Each row's widgets go into its
 * LevelRacePlayerItemView, and the views go into the manager in order of place. Texts that depend
 * on the race start empty and are filled when the panel is shown. Clicks reach the components
 * through Refs, so a click after a component is gone does nothing.
 */
#include "game/events/LevelRacePanelBuilder.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/events/HomeBtnLevelRace.h"
#include "game/events/LevelRaceManager.h"
#include "game/events/LevelRacePlayerItemView.h"
#include "game/foundation/PopUpShell.h"
#include "game/foundation/TGlobal.h"
#include "game/foundation/UiSprites.h"
#include "platform/ui/OverlayKit.h"

namespace {

using engine::Color;
using engine::Vector2;
using platform::OverlayKit;

const Color kInk{0.25f, 0.12f, 0.40f};
const Color kRoad{0.42f, 0.36f, 0.52f};
const Color kRoadGrey{0.55f, 0.55f, 0.58f};
constexpr Vector2 kMid{0.5f, 0.5f};

// Gives all the panel's labels the same dark outline, so that only text, place and size differ
// between callers.
engine::Text& Label(const std::string& name, engine::Transform& parent, std::string text, Vector2 position,
                    Vector2 size, float fontSize) {
    return OverlayKit::Label(OverlayKit::Rect(name, parent, kMid, position, size), std::move(text),
                             {.fontSize = fontSize, .outline = kInk, .outlineWidth = 0.22f});
}

// Builds the row of one place, 0 for the first. Rows are 150 apart and 136 high, which leaves a
// gap of 14: place 0 lies at y 330 and place 4 at -270.
LevelRacePlayerItemView& Row(engine::Transform& parent, int place) {
    engine::RectTransform& row =
        OverlayKit::Rect("Row" + std::to_string(place), parent, kMid, {0, 330 - 150.0f * place}, {900, 136});
    auto& view = row.GetGameObject().AddComponent<LevelRacePlayerItemView>();
    // The same zero-based place that LevelRaceManager::PrizesOf takes.
    view.rank = place;
    engine::Transform& r = row.GetTransform();
    // The plate is decoration and takes no taps; within the row only the claim button is given a
    // click handler.
    OverlayKit::Rounded(row, 30, Color{1, 1, 1, 0.12f}).SetRaycastTarget(false);
    // A white disc of 112 with a face of 92 on it leaves a ring 10 wide, which serves as the
    // avatar's border.
    engine::RectTransform& frame = OverlayKit::Rect("Frame", r, {0, 0.5f}, {16, 0}, {112, 112});
    view.borderAvatar = OverlayKit::Rounded(frame, 56, Color::White());
    engine::RectTransform& face = OverlayKit::Rect("Avatar", frame.GetTransform(), kMid, {0, 0}, {92, 92});
    view.avatar = OverlayKit::Rounded(face, 46, Color::White());
    view.avatarLetter = Label("Letter", face.GetTransform(), "", {0, 2}, {92, 80}, 56);
    engine::RectTransform& medal = OverlayKit::Rect("Medal", frame.GetTransform(), kMid, {40, -40}, {48, 48});
    view.medal = PopUpShell::Image("Star", medal.GetTransform(), UiSprites::Star, {0, 0}, {48, 48});
    view.txtpPayerName = Label("TxtName", r, "", {-150, 34}, {300, 50}, 38);
    view.txtProgress = Label("TxtProgress", r, "", {330, 34}, {160, 50}, 38);
    engine::RectTransform& road = OverlayKit::Rect("Road", r, kMid, {70, -26}, {420, 30});
    view.roadNormalItem = OverlayKit::Rounded(road, 15, kRoad);
    // The grey road has the same place and size as the normal one and starts hidden, so the view
    // can show one in place of the other.
    engine::RectTransform& grey = OverlayKit::Rect("RoadDis", r, kMid, {70, -26}, {420, 30});
    view.roadDisItem = OverlayKit::Rounded(grey, 15, kRoadGrey);
    grey.GetGameObject().SetActive(false);
    // The car runs along the road, from -163 at no level to 184 at the target.
    engine::RectTransform& track = OverlayKit::Rect("Track", r, kMid, {50, -26}, {0, 0});
    // The car's positions count from the track, which is centred at 50 in the row: -163 and 184
    // there are -113 and 234 in the row, both within the road's span from -140 to 280. Moving the
    // road means moving the track too.
    engine::RectTransform& car = OverlayKit::Rect("Car", track.GetTransform(), kMid, {-163, 0}, {64, 40});
    OverlayKit::Rounded(car, 14, Color{0.98f, 0.35f, 0.30f}).SetRaycastTarget(false);
    view.carTF = car;
    engine::Button& claim =
        PopUpShell::PillButton("BtnClaim", r, UiSprites::ButtonGreen,
                               TGlobal::GetLocalizedString("Zorv", "claim"), {330, -20}, {200, 90});
    engine::Ref<LevelRacePlayerItemView> self(view);
    (void)claim.OnClick().Add([self] {
        if (self) self->ClaimReward();
    });
    // Hidden from the start, because a prize can be claimed only when the race has ended with the
    // player in the first three.
    claim.GetGameObject().SetActive(false);
    view.btnClaim = claim.GetGameObject();
    return view;
}

void BuildHomeButton(engine::Transform& home) {
    // The shadow is the face's sibling: both stand in the holder, which hides them together.
    engine::RectTransform& holder = OverlayKit::Rect("BtnLevelRace", home, {1, 0.5f}, {-24, 330}, {200, 200});
    engine::RectTransform& rect = OverlayKit::Stretch("Face", holder.GetTransform());
    OverlayKit::ShadowBehind(rect, 40, 18, 8, Color(0, 0, 0, 0.25f));
    OverlayKit::Rounded(rect, 40, Color{0.20f, 0.62f, 0.90f});
    auto& button = rect.GetGameObject().AddComponent<engine::Button>();
    PopUpShell::Image("Flag", rect.GetTransform(), UiSprites::Star, {0, 0}, {130, 130})
        .SetRaycastTarget(false);
    engine::RectTransform& dot = OverlayKit::Rect("RedNoti", rect.GetTransform(), {1, 1}, {6, 6}, {44, 44});
    OverlayKit::Rounded(dot, 22, Color{0.95f, 0.20f, 0.25f}).SetRaycastTarget(false);
    // The component sits on the holder and the clickable Button on the face below it, so hiding
    // the holder takes the face, shadow and dot along.
    auto& homeButton = holder.GetGameObject().AddComponent<HomeBtnLevelRace>();
    homeButton.redNoti = dot.GetGameObject();
    engine::Ref<HomeBtnLevelRace> self(homeButton);
    (void)button.OnClick().Add([self] {
        if (self) self->ClickThis();
    });
}

}  // namespace

// Returns the manager with its references set but no race loaded; its Start does that. The home
// button goes under homePage, while the race object covers the whole screen.
LevelRaceManager& LevelRacePanelBuilder::Build(engine::Transform& homePage, engine::Transform& screen) {
    BuildHomeButton(homePage);
    // The manager stays active to run the countdown while its panel is closed.
    engine::RectTransform& raceRect = OverlayKit::Stretch("LevelRace", screen);
    auto& race = raceRect.GetGameObject().AddComponent<LevelRaceManager>();
    engine::RectTransform& panelRect = OverlayKit::Stretch("LevelRacePanel", raceRect.GetTransform());
    engine::GameObject& panel = panelRect.GetGameObject();
    // On the popups' layer, above the home page's chests and header, as the other popups are.
    auto& canvas = panel.AddComponent<engine::Canvas>();
    canvas.SetOverrideSorting(true);
    canvas.SetSortingLayerName("PopUp");
    // The panel has a canvas of its own, so a raycaster goes with it to find the taps on its
    // buttons.
    panel.AddComponent<engine::GraphicRaycaster>();
    auto& group = panel.AddComponent<engine::CanvasGroup>();
    // FadePanel raises alpha to 1 from whatever it is, so starting at 0 makes the first opening a
    // fade too.
    group.SetAlpha(0);
    race.container = group;
    OverlayKit::Fill(panelRect, Color{0, 0, 0, 0.55f});  // the dim takes taps meant for the home screen
    engine::RectTransform& card =
        OverlayKit::Rect("Card", panelRect.GetTransform(), kMid, {0, 0}, {960, 1240});
    OverlayKit::ShadowBehind(card, 48, 24, 12, Color(0, 0, 0, 0.3f));
    OverlayKit::Rounded(card, 48, Color{0.36f, 0.22f, 0.62f});
    engine::Transform& c = card.GetTransform();
    race.txtIntroduce = Label("TxtIntroduce", c, "", {0, 540}, {880, 70}, 52);
    race.txtCounDownTime = Label("TxtCountDown", c, "", {0, 460}, {600, 60}, 44);
    // The order of the pushes matters: the manager shows the racer at index i in row i. The five
    // rows match the manager's number of participants; with fewer, the last racers would have no
    // row.
    for (int place = 0; place < 5; ++place) race.levelRacePlayerItemViews.push_back(Row(c, place));
    engine::Button& cont =
        PopUpShell::PillButton("BtnContinue", c, UiSprites::ButtonGreen,
                               TGlobal::GetLocalizedString("Zorv", "play"), {0, -520}, {420, 130});
    race.btnContinue = cont.GetGameObject();
    // The button's own label is kept because the manager changes it from play to continue when the
    // race is over.
    race.txtContinue = cont.GetGameObject().GetComponentInChildren<engine::Text>();
    engine::RectTransform& close = OverlayKit::Rect("BtnClose", c, {1, 1}, {20, 20}, {110, 110});
    PopUpShell::Image("Close", close.GetTransform(), UiSprites::Close, {0, 0}, {110, 110});
    auto& closeButton = close.GetGameObject().AddComponent<engine::Button>();
    race.btnClose = close.GetGameObject();
    engine::Ref<LevelRaceManager> self(race);
    (void)cont.OnClick().Add([self] {
        if (self) self->ContinueClick();
    });
    (void)closeButton.OnClick().Add([self] {
        if (self) self->LevelRaceCloseClick();
    });
    // Only the panel is switched off, not the object with the manager; FadePanel switches it on
    // again when the race is shown.
    panel.SetActive(false);
    return race;
}
