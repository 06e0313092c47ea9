// The templates of the level tutorials, in the game's look: darkening, a caption and, where the player
// continues by hand, a Continue button. Each builder makes one instance.
#include <functional>
#include <memory>
#include <string>

#include "engine/assets/AssetSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/story/TutorialOverlay.h"
#include "game/story/tutorials/LevelTutorials.h"
#include "game/story/tutorials/TutorialWindowMask.h"
#include "game/story/tutorials/TuturialLevel1.h"
#include "game/story/tutorials/TuturialLevel11.h"
#include "game/story/tutorials/TuturialLevel13.h"
#include "game/story/tutorials/TuturialLevel17.h"
#include "game/story/tutorials/TuturialLevel18.h"
#include "game/story/tutorials/TuturialLevel2.h"
#include "game/story/tutorials/TuturialLevel3.h"
#include "game/story/tutorials/TuturialLevel5.h"
#include "game/story/tutorials/TuturialLevel7.h"
#include "game/story/tutorials/TuturialLevel9.h"

namespace {

using Builder = std::function<std::unique_ptr<engine::GameObject>()>;
using TutorialOverlay::kDarkening;

// Turns a template name into the catalog path of its prefab and stores the builder under it.
// Nothing is built here; without an asset system the builder is dropped and the name stays
// unregistered.
void Register(const char* name, Builder builder) {
    if (engine::AssetSystem* assets = engine::AssetSystem::Current())
        assets->Catalog().RegisterPrefab(std::string("Assets/ZorvResources/Tutorials/") + name + ".prefab",
                                         std::move(builder));
}

// A darkening its tutorial fades in: a group at alpha 0, shown from the start, so it keeps taps off the
// board until then.
engine::CanvasGroup& FadedDarkening(const char* name, engine::Transform& parent) {
    engine::CanvasGroup& group = TutorialOverlay::Group(name, parent);
    // Undoes only the inactive state that Group leaves behind; alpha stays 0, so the darkening is
    // there but unseen.
    group.GetGameObject().SetActive(true);
    TutorialOverlay::Darkening("Darkening", group.GetTransform(), kDarkening);
    return group;
}

// Above the booster row, clear of the lifted button.
constexpr engine::Vector2 kBoosterCaption{0, -480};

// Template of the boosters that are shown after a wait. T needs a kName and the members of
// BoostButtonTutorial. The darkening sits inside the highlight group, so one fade brings in both
// it and the caption; mask and hand stay null, and ShowTut and HideTut skip them.
template <typename T>
std::unique_ptr<engine::GameObject> BoosterTutorial(const char* highlightName, bool holdsCountdown) {
    auto root = TutorialOverlay::Root(T::kName);
    auto& tutorial = root->template AddComponent<T>();
    // Set while the instance is built, so the HUD already gets the right answer from
    // IsHoldingCountdown when it first finds this tutorial.
    tutorial.isPauseTimeBeforeStart = holdsCountdown;
    engine::CanvasGroup& group = TutorialOverlay::Group(highlightName, root->GetTransform());
    TutorialOverlay::Darkening("Darkening", group.GetTransform(), kDarkening);
    tutorial.highlight = group;
    // Made without a key, because ShowTut writes the button's own description into it.
    tutorial.txtDescription = TutorialOverlay::Caption(group.GetTransform(), kBoosterCaption);
    return root;
}

// Unlike BoosterTutorial, this keeps the darkening in a mask group of its own beside the
// highlight. The two can then fade at their own pace: ShowTut takes 0.15 s for the mask and 0.3 s
// for the highlight. HideTut fades only the highlight, and the mask stays until the overlay is
// released.
std::unique_ptr<engine::GameObject> MagnetTutorial() {
    auto root = TutorialOverlay::Root(TuturialLevel3::kName);
    auto& tutorial = root->AddComponent<TuturialLevel3>();
    tutorial.mask = FadedDarkening("mask", root->GetTransform());
    engine::CanvasGroup& group = TutorialOverlay::Group("highlight_magnet", root->GetTransform());
    tutorial.highlight = group;
    tutorial.txtDescription = TutorialOverlay::Caption(group.GetTransform(), kBoosterCaption);
    // A child of the root and not of the highlight, so the highlight's fade does not reach it;
    // HideTut switches it off by itself.
    engine::RectTransform& hand = TutorialOverlay::Hand(root->GetTransform(), {0, 0});
    hand.GetGameObject().SetActive(false);
    tutorial.hand = hand;
    return root;
}

// Two groups: the mask, active from the start at alpha 0, and the highlight with the caption and
// the Continue button, inactive until it is shown. The highlight has no darkening of its own and
// relies on the mask behind it.
std::unique_ptr<engine::GameObject> TimerTutorial() {
    auto root = TutorialOverlay::Root(TuturialLevel2::kName);
    auto& tutorial = root->AddComponent<TuturialLevel2>();
    tutorial.mask = FadedDarkening("mask", root->GetTransform());
    engine::CanvasGroup& group = TutorialOverlay::Group("msk_highlight_timer", root->GetTransform());
    tutorial.msk_highlight_timer = group;
    TutorialOverlay::Caption(group.GetTransform(), {0, 520}, "tut_timer");
    // The click handler keeps a Ref and not the local reference, which ends with this function; a
    // click after the tutorial has gone then does nothing. The button belongs to the same overlay,
    // so the handle for removing the handler is not kept.
    engine::Ref<TuturialLevel2> self(tutorial);
    (void)TutorialOverlay::ContinueButton(group.GetTransform(), {0, 280}).OnClick().Add([self] {
        if (self) self->ContinueClick().Forget();
    });
    return root;
}

// Two steps in one overlay, each a group with its own darkening and caption, and both inactive at
// first. The objects step has a darkening with a window and no button; the goals step is plain
// black and has the Continue button. Either can be shown without the other.
std::unique_ptr<engine::GameObject> TapThreeTutorial() {
    auto root = TutorialOverlay::Root(TuturialLevel1::kName);
    auto& tutorial = root->AddComponent<TuturialLevel1>();
    engine::CanvasGroup& objects = TutorialOverlay::Group("msk_Highlight_3Object", root->GetTransform());
    // The tutorial keeps the window mask itself, since the group alone gives no access to the
    // window.
    tutorial.window = TutorialWindowMask::Build("Darkening", objects.GetTransform(), kDarkening);
    TutorialOverlay::Caption(objects.GetTransform(), {0, -420}, "tut_tap_three");
    tutorial.msk_Highlight_3Object = objects;

    engine::CanvasGroup& goals = TutorialOverlay::Group("msk_Highlight_target", root->GetTransform());
    TutorialOverlay::Darkening("Darkening", goals.GetTransform(), kDarkening);
    TutorialOverlay::Caption(goals.GetTransform(), {0, 300}, "tut_goals");
    engine::Ref<TuturialLevel1> self(tutorial);
    (void)TutorialOverlay::ContinueButton(goals.GetTransform(), {0, 60}).OnClick().Add([self] {
        if (self) self->ContinueClick();
    });
    tutorial.msk_Highlight_target = goals;
    return root;
}

// Template of the tutorials about tapping an item. T needs a kName and the members window, mask,
// txtDescription and msk_Highlight_Object. The mask covers the board from the start at alpha 0,
// while the caption's group stays inactive until it is shown, so the two can fade apart.
template <typename T>
std::unique_ptr<engine::GameObject> TapItemTutorialTemplate() {
    auto root = TutorialOverlay::Root(T::kName);
    auto& tutorial = root->template AddComponent<T>();
    engine::CanvasGroup& mask = TutorialOverlay::Group("mask", root->GetTransform());
    mask.GetGameObject().SetActive(true);  // as FadedDarkening, with a window
    tutorial.window = TutorialWindowMask::Build("Darkening", mask.GetTransform(), kDarkening);
    tutorial.mask = mask;
    engine::CanvasGroup& group = TutorialOverlay::Group("msk_Highlight_Object", root->GetTransform());
    // Has no key, so it stays empty until the tutorial writes its text.
    tutorial.txtDescription = TutorialOverlay::Caption(group.GetTransform(), {0, -420});
    tutorial.msk_Highlight_Object = group;
    return root;
}

// Over the pre-level popup: the veil lets taps through, since Play, close and the other tile stay in use.
template <typename T>
std::unique_ptr<engine::GameObject> LevelStartBoosterTutorialTemplate(const char* highlightName) {
    auto root = TutorialOverlay::Root(T::kName);
    auto& tutorial = root->template AddComponent<T>();
    engine::CanvasGroup& group = TutorialOverlay::Group(highlightName, root->GetTransform());
    // Taps pass only if nothing here takes them: the group stops blocking, the black image is no
    // raycast target, and Caption makes its panel none either. A widget added to this template
    // must keep to that, or it covers the popup's buttons.
    group.SetBlocksRaycasts(false);
    TutorialOverlay::Darkening("Darkening", group.GetTransform(), 0.6f).SetRaycastTarget(false);
    // ShowTut fills this from the booster table's description, so it needs no key.
    tutorial.txtDescription = TutorialOverlay::Caption(group.GetTransform(), {0, 700});
    tutorial.highlight = group;
    return root;
}

}  // namespace

// Must run before a tutorial is loaded by name, and after the asset system exists, or Register
// does nothing. Builders without parameters are passed as they are; those that take a highlight
// name or a countdown flag are wrapped in a lambda that fixes these values.
void LevelTutorials::RegisterPrefabs() {
    Register(TuturialLevel1::kName, &TapThreeTutorial);
    Register(TuturialLevel2::kName, &TimerTutorial);
    Register(TuturialLevel3::kName, &MagnetTutorial);
    // The undo's tutorial starts after the countdown is running; it pauses the level instead.
    Register(TuturialLevel5::kName, [] { return BoosterTutorial<TuturialLevel5>("highlight_undo", false); });
    // With true, the fan and freeze overlays hold the countdown from the moment they load, until
    // ResumeRunCountdownTime clears the hold and restarts it.
    Register(TuturialLevel7::kName, [] { return BoosterTutorial<TuturialLevel7>("highlight_fan", true); });
    Register(TuturialLevel9::kName, [] { return BoosterTutorial<TuturialLevel9>("highlight_freeze", true); });
    Register(TuturialLevel17::kName, &TapItemTutorialTemplate<TuturialLevel17>);
    Register(TuturialLevel18::kName, &TapItemTutorialTemplate<TuturialLevel18>);
    Register(TuturialLevel11::kName,
             [] { return LevelStartBoosterTutorialTemplate<TuturialLevel11>("highlight_bomb"); });
    Register(TuturialLevel13::kName,
             [] { return LevelStartBoosterTutorialTemplate<TuturialLevel13>("highlight_clock"); });
}
