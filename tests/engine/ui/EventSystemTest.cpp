// Pointer events through canvases: the order of calls, which element is on top across sorting layers and
// nested canvases, raycasts of everything under a point, canvas groups, bubbling to parents, input fields.
#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {
namespace {

using test::UiFixture;

// One log for all recorders, so the order of calls between different objects can be checked as
// well as the order within one. It outlives a single test, and the fixture clears it.
std::vector<std::string> calls;

// Writes every call it gets as "<object>.<event>".
class Recorder final : public Component,
                       public PointerEnterHandler,
                       public PointerExitHandler,
                       public PointerDownHandler,
                       public PointerUpHandler,
                       public PointerClickHandler,
                       public BeginDragHandler,
                       public DragHandler,
                       public EndDragHandler {
  public:
    // The handlers ignore the event data and log only that they were called. Having all of these
    // interfaces on one component means that a recorded object can receive any step of a press or
    // drag.
    void OnPointerEnter(PointerEventData&) override { Log("enter"); }
    void OnPointerExit(PointerEventData&) override { Log("exit"); }
    void OnPointerDown(PointerEventData&) override { Log("down"); }
    void OnPointerUp(PointerEventData&) override { Log("up"); }
    void OnPointerClick(PointerEventData&) override { Log("click"); }
    void OnBeginDrag(PointerEventData&) override { Log("beginDrag"); }
    void OnDrag(PointerEventData&) override { Log("drag"); }
    void OnEndDrag(PointerEventData&) override { Log("endDrag"); }

  private:
    // Builds entries such as "a.enter" from the object's name, so objects in one test need
    // distinct names.
    void Log(const char* what) { calls.push_back(GetName() + "." + what); }
};

// Adds recorded targets and a direct raycast to the UI fixture. Event tests queue input, run
// frames and compare the log; stacking tests ask HitNames, which needs no input.
class EventSystemTest : public UiFixture {
  protected:
    // GoogleTest makes a new fixture object for each test, so entries left by the previous test
    // are dropped here.
    EventSystemTest() { calls.clear(); }

    // A recorded image centred at a canvas point, in canvas units.
    UiImage& Target(const std::string& name, Canvas& canvas, Vector2 anchored = {0, 0},
                    Vector2 size = {200, 200}) {
        UiImage& image = MakeImage(name, canvas.GetTransform(), size, anchored);
        image.GetGameObject().AddComponent<Recorder>();
        return image;
    }

    // Names of everything hit at a screen point, topmost first. It needs a current event system,
    // so a test calls MakeEventSystem before using it.
    std::vector<std::string> HitNames(Vector2 screen) {
        std::vector<RaycastResult> hits;
        EventSystem::Current()->RaycastAll(screen, hits);
        std::vector<std::string> names;
        for (const RaycastResult& h : hits) names.push_back(h.gameObject->GetName());
        return names;
    }

    // The middle of the screen in pixels, where a target with the default anchored position sits.
    // Canvas units are twice as fine: this point is (540, 960) there.
    const Vector2 centre{270, 480};
};

using Calls = std::vector<std::string>;

TEST_F(EventSystemTest, TapGivesEnterDownUpClickAndLeavingGivesExit) {
    MakeEventSystem();
    Canvas& canvas = MakeCanvas();
    Target("a", canvas);
    // Hovering first gives the enter on its own. The tap at the same point then adds no second
    // one.
    Input::QueuePointerMove(centre);
    Frames();
    Tap(centre);
    // The target covers 100x100 pixels around the centre, from (220, 430) to (320, 530), so this
    // point is well outside.
    Input::QueuePointerMove({10, 10});
    Frames();
    EXPECT_EQ(calls, (Calls{"a.enter", "a.down", "a.up", "a.click", "a.exit"}));
}

TEST_F(EventSystemTest, DragPastTheThresholdGivesDragEventsAndNoClick) {
    MakeEventSystem();
    Canvas& canvas = MakeCanvas();
    // 600 units are 300 pixels, so the pointer is still on the target after moving 60 pixels and
    // no exit gets into the log.
    Target("a", canvas, {0, 0}, {600, 600});
    Input::QueuePointerDown(centre);
    Frames();
    Input::QueuePointerMove(centre + Vector2{4, 0});  // under the 10-pixel threshold
    Frames();
    // Now 30 pixels from the press, past the threshold: this one move logs both beginDrag and the
    // first drag.
    Input::QueuePointerMove(centre + Vector2{30, 0});
    Frames();
    Input::QueuePointerMove(centre + Vector2{60, 0});
    Frames();
    Input::QueuePointerUp(centre + Vector2{60, 0});
    Frames();
    // The small move left no trace, the two larger ones each gave a drag, and up comes before
    // endDrag. There is no click, although the release was over the pressed object.
    EXPECT_EQ(calls, (Calls{"a.enter", "a.down", "a.beginDrag", "a.drag", "a.drag", "a.up", "a.endDrag"}));
}

// A click needs press and release on the same object.
TEST_F(EventSystemTest, ReleaseOverAnotherElementClicksNeither) {
    MakeEventSystem();
    Canvas& canvas = MakeCanvas();
    Target("left", canvas, {-300, 0});
    Target("right", canvas, {300, 0});
    // ToScreen turns canvas units into pixels: the press is at (120, 480) and the release at (420,
    // 480). Each target is 100 pixels wide, so the two do not overlap.
    Input::QueuePointerDown(ToScreen({540 - 300, 960}));
    Frames();
    Input::QueuePointerUp(ToScreen({540 + 300, 960}));
    Frames();
    for (const std::string& c : calls) EXPECT_EQ(c.find("click"), std::string::npos) << c;
    EXPECT_NE(std::find(calls.begin(), calls.end(), "left.up"),
              calls.end());  // the press's owner hears the up
}

// Changes the sorting step by step at one point that all the targets cover, so only the stacking
// decides the order of the names.
TEST_F(EventSystemTest, TopmostReceiverFollowsSortingLayersOrdersAndNestedOverrideCanvases) {
    MakeEventSystem();
    Canvas& ui = MakeCanvas("UiCanvas", "UI", 5);
    Canvas& popup = MakeCanvas("PopUpCanvas", "PopUp", 0);
    Target("uiButton", ui);
    Target("popupButton", popup);
    Frames();
    EXPECT_EQ(HitNames(centre), (Calls{"popupButton", "uiButton"}));

    // No frame runs before the next raycast, so the new layer has to count immediately.
    ui.SetSortingLayerName("Vfx");
    EXPECT_EQ(HitNames(centre), (Calls{"uiButton", "popupButton"}));
    ui.SetSortingLayerName("PopUp");  // same layer: the higher order wins
    EXPECT_EQ(HitNames(centre), (Calls{"uiButton", "popupButton"}));
    // Still the same layer, and now -1 is below the popup's 0.
    ui.SetSortingOrder(-1);
    EXPECT_EQ(HitNames(centre), (Calls{"popupButton", "uiButton"}));

    // A widget lifted out of the lower canvas by its own overriding canvas, as a tutorial highlight does.
    UiImage& lifted = Target("lifted", ui, {0, 0}, {100, 100});
    auto& liftCanvas = lifted.GetGameObject().AddComponent<Canvas>();
    // With its own sorting the widget no longer belongs to the pointer tests of the canvas it sits
    // in, which is why it vanishes from the hits until it gets a raycaster itself.
    liftCanvas.SetOverrideSorting(true);
    liftCanvas.SetSortingLayerName("Vfx");
    liftCanvas.SetSortingOrder(1);
    EXPECT_EQ(HitNames(centre),
              (Calls{"popupButton", "uiButton"}));  // no raycaster yet: the pointer misses it
    lifted.GetGameObject().AddComponent<GraphicRaycaster>();
    EXPECT_EQ(HitNames(centre), (Calls{"lifted", "popupButton", "uiButton"}));

    Tap(centre);
    // Only the topmost hit is sent events; the two buttons underneath log nothing.
    EXPECT_EQ(calls, (Calls{"lifted.enter", "lifted.down", "lifted.up", "lifted.click"}));
}

// The camera canvas has the higher layer and order on purpose, so only the render mode can put the
// overlay first.
TEST_F(EventSystemTest, OverlayCanvasesAreAboveCameraCanvasesWhateverTheirLayers) {
    MakeEventSystem();
    GameObject& camObject = GameObject::Create("Main Camera");
    auto& cam = camObject.AddComponent<Camera>();
    Canvas& world = MakeCanvas("CameraCanvas", "Vfx", 50);
    // The mode alone is not enough: the canvas also needs the camera set on the next line, as the
    // end of this test shows.
    world.SetRenderMode(RenderMode::ScreenSpaceCamera);
    world.SetWorldCamera(&cam);
    world.SetPlaneDistance(10);
    Canvas& overlay = MakeCanvas("Overlay", "Default", 0);
    Target("inWorld", world);
    Target("onTop", overlay);
    Frames();
    EXPECT_EQ(HitNames(centre), (Calls{"onTop", "inWorld"}));
    // Without its camera a camera canvas is an overlay, and then its layer counts.
    world.SetWorldCamera(nullptr);
    Frames();
    // Both are overlays now, so Vfx beats Default and the order flips.
    EXPECT_EQ(HitNames(centre), (Calls{"inWorld", "onTop"}));
}

TEST_F(EventSystemTest, WithinOneCanvasTheLaterSiblingIsOnTopAndRaycastAllCountsEveryHit) {
    MakeEventSystem();
    Canvas& canvas = MakeCanvas();
    UiImage& back = Target("back", canvas, {0, 0}, {800, 800});
    // Made after "back" under the same parent, so it is the later sibling and lies on top.
    Target("front", canvas);
    // A child of "back", drawn over it at the centre. It would appear in the hits if it took
    // raycasts.
    UiImage& label = MakeImage("label", back.GetTransform(), {50, 50});
    label.SetRaycastTarget(false);  // passes the pointer through
    Frames();
    EXPECT_EQ(HitNames(centre), (Calls{"front", "back"}));
    // 150 pixels to the right is past the front target's 50 but within the 200 that the back one
    // reaches.
    EXPECT_EQ(HitNames(centre + Vector2{150, 0}), (Calls{"back"}));
    EXPECT_TRUE(EventSystem::Current()->IsPointerOverGameObject(centre));
    // IsPointerOverGameObject tests the point it is given, wherever the pointer is.
    // Input::IsPointerOverUi below answers for the pointer itself, so it needs a queued move and a
    // frame.
    EXPECT_FALSE(EventSystem::Current()->IsPointerOverGameObject({2, 2}));
    Input::QueuePointerMove({2, 2});
    Frames();
    EXPECT_FALSE(Input::IsPointerOverUi());
    Input::QueuePointerMove(centre);
    Frames();
    EXPECT_TRUE(Input::IsPointerOverUi());
}

TEST_F(EventSystemTest, CanvasGroupThatBlocksNoRaycastsLetsClicksThroughToWhatIsBelow) {
    MakeEventSystem();
    Canvas& canvas = MakeCanvas();
    UiImage& below = Target("below", canvas, {0, 0}, {600, 600});
    (void)below;
    // The popup's rectangle has no image, so it never shows up as a hit itself.
    RectTransform& popup = MakeRect("popup", canvas.GetTransform(), {400, 400});
    auto& group = popup.GetGameObject().AddComponent<CanvasGroup>();
    // The child has no group of its own; it is governed by the one on its parent.
    UiImage& child = MakeImage("child", popup.GetTransform());
    child.GetGameObject().AddComponent<Recorder>();
    Frames();
    EXPECT_EQ(HitNames(centre), (Calls{"child", "below"}));
    group.SetBlocksRaycasts(false);
    EXPECT_EQ(HitNames(centre), (Calls{"below"}));
    Tap(centre);
    // The child has a recorder too, so its silence shows that the press really went through it.
    EXPECT_EQ(calls, (Calls{"below.enter", "below.down", "below.up", "below.click"}));
}

// Checks the two switches that can disable a button, its own flag and a canvas group, and that
// either one is enough to stop clicks.
TEST_F(EventSystemTest, ButtonClicksOnlyWhileInteractableAndLabelsPassThePressToIt) {
    MakeEventSystem();
    Canvas& canvas = MakeCanvas();
    UiImage& image = MakeImage("button", canvas.GetTransform(), {300, 120});
    auto& button = image.GetGameObject().AddComponent<Button>();
    // The target graphic is the image that the button tints as its state changes.
    button.SetTargetGraphic(&image);
    image.SetColor({1, 0.5f, 0, 1});
    // The icon takes raycasts and covers the centre but has no click handler, so the click has to
    // travel up to its parent.
    UiImage& icon = MakeImage("icon", image.GetTransform(), {60, 60});
    (void)icon;
    int clicks = 0, alsoClicks = 0;
    EventHandle h1 = button.OnClick().Add([&] { ++clicks; });
    EventHandle h2 = button.OnClick().Add([&] { ++alsoClicks; });
    Tap(centre);  // on the icon: the button above it takes the click
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(alsoClicks, 1);

    button.SetInteractable(false);
    EXPECT_EQ(button.GetState(), SelectionState::Disabled);
    // The tint is applied as soon as the flag changes; no frame has run.
    EXPECT_EQ(image.GetTint(), button.GetColors().disabledColor);
    EXPECT_EQ(image.GetColor(), (Color{1, 0.5f, 0, 1}));  // the game's colour is kept under the tint
    Tap(centre);
    EXPECT_EQ(clicks, 1);

    button.SetInteractable(true);
    auto& group = image.GetGameObject().AddComponent<CanvasGroup>();
    // The button's own flag is true again, so here the group alone blocks the click.
    group.SetInteractable(false);
    Tap(centre);
    EXPECT_EQ(clicks, 1);
    group.SetInteractable(true);
    Tap(centre);
    EXPECT_EQ(clicks, 2);
    // The listeners capture local counters by reference, and the button outlives this function's
    // locals. Removing them means that no later call can reach dead variables.
    button.OnClick().Remove(h1);
    button.OnClick().Remove(h2);
}

TEST_F(EventSystemTest, ToggleFlipsOnClickAndShowsItsCheckMark) {
    MakeEventSystem();
    Canvas& canvas = MakeCanvas();
    UiImage& box = MakeImage("toggle", canvas.GetTransform(), {100, 100});
    auto& toggle = box.GetGameObject().AddComponent<Toggle>();
    UiImage& check = MakeImage("check", box.GetTransform(), {80, 80});
    // Otherwise the check mark, which covers the centre, would be hit instead of the box.
    check.SetRaycastTarget(false);
    toggle.SetGraphic(&check);
    std::vector<bool> seen;
    EventHandle h = toggle.OnValueChanged().Add([&](bool on) { seen.push_back(on); });
    // The toggle starts off, and its graphic is hidden without waiting for a click.
    EXPECT_FALSE(check.IsEnabled());
    Tap(centre);
    Tap(centre);
    Tap(centre);
    // Three taps flip it on, off and on, with one notification each.
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(check.IsEnabled());
    toggle.SetIsOnWithoutNotify(false);
    // Still three entries: this setter changes the value without calling the listeners.
    EXPECT_EQ(seen.size(), 3u);
    toggle.OnValueChanged().Remove(h);
}

// Follows one field through two edits: text typed without focus, the length limit, deletion, and
// both ways to end an edit.
TEST_F(EventSystemTest, InputFieldTakesTypedTextWhileFocusedAndEndsTheEditOnceOnEnter) {
    MakeEventSystem();
    Canvas& canvas = MakeCanvas();
    UiImage& box = MakeImage("field", canvas.GetTransform(), {400, 100});
    auto& field = box.GetGameObject().AddComponent<InputField>();
    RectTransform& textRect = MakeRect("text", box.GetTransform(), {380, 80});
    auto& text = textRect.GetGameObject().AddComponent<Text>();
    // Neither text takes raycasts, so a press anywhere in the field hits the box, which carries
    // the InputField.
    text.SetRaycastTarget(false);
    RectTransform& hintRect = MakeRect("hint", box.GetTransform(), {380, 80});
    auto& hint = hintRect.GetGameObject().AddComponent<Text>();
    hint.SetText("Level");
    hint.SetRaycastTarget(false);
    field.SetTextComponent(&text);
    field.SetPlaceholder(&hint);
    field.SetCharacterLimit(4);
    std::vector<std::string> changes, ends;
    EventHandle h1 = field.OnValueChanged().Add([&](const std::string& s) { changes.push_back(s); });
    EventHandle h2 = field.OnEndEdit().Add([&](const std::string& s) { ends.push_back(s); });

    TextInput::QueueText("9");  // not focused yet: dropped
    Frames();
    EXPECT_EQ(field.GetText(), "");
    Tap(centre);
    EXPECT_TRUE(field.IsFocused());
    TextInput::QueueText("1é");
    // The field already holds two characters, so only two of these three fit under the limit of 4
    // and the ">" is dropped.
    TextInput::QueueText("<2>");
    Frames();
    EXPECT_EQ(field.GetText(), "1é<2");  // four code points at most
    EXPECT_EQ(text.GetText(), "1é<2");
    // With rich text on, a typed "<" could be read as the start of a tag instead of being shown.
    EXPECT_FALSE(text.GetRichText());
    // The hint is hidden because the field is no longer empty.
    EXPECT_FALSE(hint.IsEnabled());
    // Three deletions in one frame: "1é<2" becomes "1é<", then "1é", then "1".
    TextInput::QueueKey(TextKey::Backspace);
    TextInput::QueueKey(TextKey::Backspace);
    TextInput::QueueKey(TextKey::Backspace);
    Frames();
    EXPECT_EQ(field.GetText(), "1");  // the two-byte letter went as one
    TextInput::QueueKey(TextKey::Enter);
    Frames();
    EXPECT_FALSE(field.IsFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"1"}));
    // One notification per queued text or deletion, not per character or per frame. The text
    // dropped before focus and the Enter key add none.
    EXPECT_EQ(changes, (std::vector<std::string>{"1é", "1é<2", "1é<", "1é", "1"}));

    Tap(centre);
    // The field covers 200x50 pixels around the centre, so (5, 5) is outside it.
    Tap({5, 5});  // a press elsewhere ends the edit too
    // The second edit ends with its own notification although the text did not change.
    EXPECT_EQ(ends, (std::vector<std::string>{"1", "1"}));
    field.OnValueChanged().Remove(h1);
    field.OnEndEdit().Remove(h2);
}

// The canvas and target are set up as in the first test; only MakeEventSystem is left out.
TEST_F(EventSystemTest, WithoutAnEventSystemNothingReceivesEventsAndThePointerIsNotOverUi) {
    Canvas& canvas = MakeCanvas();
    Target("a", canvas);
    Tap(centre);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(EventSystem::Current(), nullptr);
    // False although the pointer is right over the image, since no event system is there to find
    // it.
    EXPECT_FALSE(Input::IsPointerOverUi());
}

}  // namespace
}  // namespace engine
