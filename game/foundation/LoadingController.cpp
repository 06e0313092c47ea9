/*
 * Runs start-up as one coroutine, begun in Start, while the fill animation plays beside it. The
 * waits for consent and language go through WaitAtMost and the data, store and advert steps
 * through Guarded, so a missing answer or a standard exception there does not keep the menu from
 * being requested. The coroutine holds a Ref to its own component and tests it after its waits,
 * since the loading screen can be destroyed in between.
 */
#include "game/foundation/LoadingController.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/task/Awaitables.h"
#include "engine/task/MainThread.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/Configs.h"
#include "game/foundation/DataController.h"
#include "game/foundation/FirebaseController.h"
#include "game/foundation/LanguageLoader.h"

namespace {

// Frame by frame until the predicate holds or the limit has passed; true when it held.
engine::Task<bool> WaitAtMost(std::function<bool()> predicate, double seconds) {
    // Unscaled time, so a time scale of zero cannot stretch the limit.
    const double until = engine::Time::UnscaledTime() + seconds;
    co_await engine::WaitUntil([&] { return predicate() || engine::Time::UnscaledTime() >= until; });
    // Asked once more, so a condition that comes true on the deadline's own frame still counts as
    // held.
    co_return predicate();
}

// A failing step is logged and the sequence goes on with what it has.
template <typename F>
void Guarded(const char* what, F step) {
    try {
        step();
    } catch (const std::exception& e) {
        engine::Log::Format("LoadingController: {} failed ({}); going on with the built-in data", what,
                            e.what());
    }
}

}  // namespace

void LoadingController::Awake() {
    if (!instance) instance = this;
}

void LoadingController::Start() {
    initializeFlow = Initialize();
    engine::DontDestroyOnLoad(GetTransform().Root().GetGameObject());
}

engine::Task<void> LoadingController::FillLoading() {
    // Without a bar the task ends at once and adds no three-second wait.
    if (!loadingFill) co_return;
    co_await engine::Tweens::ScaleX(loadingFill->GetTransform(), 1.0f, fillSeconds)
        .SetEase(engine::Ease::Linear)
        .AwaitCompletion();
}

engine::Task<void> LoadingController::Initialize() {
    engine::Ref<LoadingController> self(this);
    // Started before the steps and awaited after them, so the two overlap: if the steps take 2 s,
    // about 1 s of the fill is left to wait for.
    engine::Task<void> fill = FillLoading();

    if (FirebaseController* remote = FirebaseController::instance.Get()) remote->InitFireBase();

    // The answer's text is ignored, so an error message also counts as done. The flag is set by a
    // job posted to the main thread, whichever thread delivers the answer.
    if (steps.gatherConsent)
        steps.gatherConsent(
            [](const std::string&) { engine::MainThread::Post([] { Configs::isCMPDone = true; }); });
    else
        Configs::isCMPDone = true;
    if (!co_await WaitAtMost([] { return Configs::isCMPDone; }, waitLimitSeconds)) {
        // A later answer changes nothing: the flag is already set.
        engine::Log::Write(
            "LoadingController: no consent answer within 10 s; going on as after a consent error");
        Configs::isCMPDone = true;
    }
    if (!self) co_return;

    if (DataController* data = DataController::Instance.Get()) {
        // Guarded one by one, so a failed booster table does not cost the reward tracks.
        Guarded("the booster table", [data] { data->InitBoostData(); });
        Guarded("the reward tracks", [data] { data->InitRewardThreshold(); });
    }
    if (steps.initIap) Guarded("the store set-up", steps.initIap);
    if (steps.initIronSource) Guarded("the advert start", steps.initIronSource);

    co_await fill;
    if (!self) co_return;

    auto localeLoaded = [] {
        LanguageLoader* language = LanguageLoader::Instance.Get();
        // With no language component there is nothing to wait for, so its absence counts as
        // loaded.
        return !language || language->isLocaleLoaded;
    };
    if (!co_await WaitAtMost(localeLoaded, waitLimitSeconds))
        engine::Log::Write("LoadingController: the language is not ready after 10 s; opening the home scene");
    if (!self) co_return;

    // Set even when there is no scene manager to carry out the load.
    menuRequested = true;
    if (engine::SceneManager* scenes = engine::SceneManager::Current()) scenes->LoadSceneAsync("Menu");
}

void LoadingController::HideLoadingScene() {
    engine::Destroy(GetTransform().Root().GetGameObject());
}
