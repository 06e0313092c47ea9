/*
 * Creates the managers that serve the whole run and connects the loading sequence to the consent,
 * store and advert controllers. Build tests for an existing instance before making each manager,
 * so calling it again adds no duplicates. Most go through Kept, which puts them on a root object
 * that survives scene loads; the overlay, sound and advert managers have builders of their own.
 * The font manager is the exception that is left to die with its scene.
 */
#include "app/LongLivedManagers.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/economy/BundlePackageController.h"
#include "game/economy/FreeGiftManager.h"
#include "game/economy/IAPController.h"
#include "game/economy/LifeManager.h"
#include "game/economy/StarterPackManager.h"
#include "game/economy/SubscriptionAssistant.h"
#include "game/foundation/DataController.h"
#include "game/foundation/DatetimeController.h"
#include "game/foundation/FirebaseController.h"
#include "game/foundation/LanguageLoader.h"
#include "game/foundation/LoadingController.h"
#include "game/foundation/LocalDataManager.h"
#include "game/foundation/LockFps.h"
#include "game/foundation/OstrelNativeCode.h"
#include "game/foundation/ResourceSpite.h"
#include "game/foundation/SoundController.h"
#include "game/foundation/TextFontManager.h"
#include "game/foundation/TextMeshWriter.h"
#include "game/foundation/TextWriter.h"
#include "game/foundation/UiManager.h"
#include "game/foundation/VibrationController.h"
#include "game/foundation/ZorvManager.h"
#include "game/foundation/ZorvOverlay.h"
#include "game/level_screens/BoostManager.h"
#include "game/services/AdjustManager.h"
#include "game/services/CMPController.h"
#include "game/services/IronSourceController.h"
#include "game/services/LogEventTracking.h"
#include "game/services/NotificationController.h"

namespace app {

namespace {

// A manager on a root object of its own that outlives the scene (some mark themselves as well).
template <typename T>
T& Kept(const char* name) {
    // The object is marked as kept before the component is added, so T is never on an object that
    // a scene load could remove.
    engine::GameObject& g = engine::GameObject::Create(name);
    engine::DontDestroyOnLoad(g);
    return g.AddComponent<T>();
}

// Fills the static steps that LoadingController runs, so that the controller need not know these
// classes. The lambdas capture nothing, and setting them again simply replaces them with the same
// ones.
void HookUpperSubsystems() {
    // The banner hide and the retention sender are hooked by the advert and analytics controllers' own Awake.
    LoadingController::steps.gatherConsent = [](std::function<void(const std::string&)> onDone) {
        CMPController::GatherConsent(std::move(onDone));
    };
    // The controller is looked up when the step runs, because at hooking time Build has not
    // created it yet. If it is still missing the step does nothing, and Forget means the caller
    // gets no completion signal from it.
    LoadingController::steps.initIap = [] {
        if (IAPController* store = IAPController::Instance.Get()) store->InitIap().Forget();
    };
    LoadingController::steps.initIronSource = [] {
        if (IronSourceController* ads = IronSourceController::instance.Get()) ads->InitIronSource().Forget();
    };
}

}  // namespace

// Hooks first, then managers, so the steps are in place before any manager wakes. A new manager
// belongs here with the same test in front of it; without the test, a second call would leave two
// of them alive.
void LongLivedManagers::Build() {
    HookUpperSubsystems();
    // The test reads ZorvManager although the call builds ZorvOverlay: an existing manager is
    // taken to mean that the overlay has been built.
    if (!ZorvManager::Instance) ZorvOverlay::Build();
    if (!FirebaseController::instance) Kept<FirebaseController>("FirebaseController");
    if (!LocalDataManager::instance) Kept<LocalDataManager>("LocalDataManager");
    if (!DataController::Instance) Kept<DataController>("DataController");
    if (!BoostManager::Instance()) Kept<BoostManager>("BoostManager");
    // Create makes the object itself and nothing here marks it as kept, unlike the advert
    // controller below, whose object is marked explicitly.
    if (!SoundController::instance) SoundController::Create();
    if (!LanguageLoader::Instance) Kept<LanguageLoader>("LanguageLoader");
    if (!DatetimeController::instance) Kept<DatetimeController>("DatetimeController");
    if (!VibrationController::instances) Kept<VibrationController>("VibrationController");
    // LockFps is found by searching for the component, where the others are tested through a
    // static instance.
    if (!engine::FindObjectOfType<LockFps>()) Kept<LockFps>("LockFps");
    if (!UiManager::instance) Kept<UiManager>("UiManager");
    if (!CMPController::instance) Kept<CMPController>("CMPController");
    if (!IronSourceController::instance)
        engine::DontDestroyOnLoad(IronSourceController::Create().GetGameObject());
    // Provides the instance that the initIap step looks up; without it that step would pass
    // silently.
    if (!IAPController::Instance) Kept<IAPController>("IAPController");
    if (!BundlePackageController::instance) Kept<BundlePackageController>("BundlePackageController");
    if (!SubscriptionAssistant::instance) Kept<SubscriptionAssistant>("SubscriptionAssistant");
    if (!StarterPackManager::instance) Kept<StarterPackManager>("StarterPackManager");
    if (!LifeManager::Instance) Kept<LifeManager>("LifeManager");
    if (!FreeGiftManager::instance) Kept<FreeGiftManager>("FreeGiftManager");
    if (!LogEventTracking::Instance()) Kept<LogEventTracking>("LogEventTracking");
    if (!AdjustManager::instance) Kept<AdjustManager>("AdjustManager");
    if (!NotificationController::instance) Kept<NotificationController>("NotificationController");
    if (!OstrelNativeCode::instance) Kept<OstrelNativeCode>("OstrelNativeCode");
    if (!ResourceSpite::instances) Kept<ResourceSpite>("ResourceSpite");
    if (!TextWriter::instance) Kept<TextWriter>("TextWriter");
    if (!TextMeshWriter::instance) Kept<TextMeshWriter>("TextMeshWriter");
    // The font manager lives with the scene that applies the language, as it asks.
    if (!TextFontManager::Instance())
        engine::GameObject::Create("TextFontManager").AddComponent<TextFontManager>();
}

}  // namespace app
