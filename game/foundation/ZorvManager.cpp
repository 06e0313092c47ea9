/*
 * Switches the overlay's parts on and off and runs scene changes behind the splash.
 * LoadSceneSplash covers the screen and hands the load to the splash as a callback; the arriving
 * scene then uncovers itself through HideSceneSplash. The changingScene flag admits one change at
 * a time. Parts that are not set are skipped, and a scene change without a splash loads directly.
 */
#include "game/foundation/ZorvManager.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/task/Awaitables.h"
#include "game/foundation/SoundController.h"
#include "platform/services/Services.h"

void ZorvManager::Awake() {
    if (!Instance) Instance = this;
    // The root is kept rather than this object alone, so the whole hierarchy above the manager
    // survives with it.
    engine::DontDestroyOnLoad(GetTransform().Root().GetGameObject());
}

void ZorvManager::SetActive(engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

void ZorvManager::ShowBlockUI() {
    SetActive(blockMask, true);
}
void ZorvManager::HideBlockUI() {
    SetActive(blockMask, false);
}
void ZorvManager::ShowLoading() {
    SetActive(loading, true);
}
void ZorvManager::HideLoading() {
    SetActive(loading, false);
}

void ZorvManager::ShowPopupNoti(const std::string& title, const std::string& content,
                                std::function<void()> onClose) {
    if (!shopPopupNoti) return;
    shopPopupNoti->GetGameObject().SetActive(true);
    shopPopupNoti->ShowPopup(title, content, std::move(onClose));
}

bool ZorvManager::IsSplashActive() const {
    return changeSceneSplash && changeSceneSplash->GetGameObject().IsActiveSelf();
}

engine::Task<void> ZorvManager::LoadSceneSplash(std::string sceneName) {
    if (changingScene) {
        engine::Log::Format("ZorvManager: a scene change is under way; \"{}\" is not loaded", sceneName);
        co_return;
    }
    changingScene = true;
    engine::Ref<ZorvManager> self(this);
    // The destructor clears the flag on every way out, including an exception or the coroutine
    // being destroyed while suspended. It goes through a reference because the manager may be gone
    // by then.
    struct Release {
        engine::Ref<ZorvManager> owner;
        ~Release() {
            if (owner) owner->changingScene = false;
        }
    } release{self};

    if (sceneName == "Menu" && hideBanner) hideBanner();
    if (changeSceneSplash) changeSceneSplash->GetGameObject().SetActive(true);
    if (SoundController* sound = SoundController::instance.Get())
        sound->LoadAddressableSFX(SfxClip::sfx_loading_transition, SoundExtension::wav).Forget();
    // The name is copied into the callback, so it does not depend on this coroutine's frame.
    auto load = [sceneName] {
        if (engine::SceneManager* scenes = engine::SceneManager::Current()) scenes->LoadScene(sceneName);
    };
    if (changeSceneSplash)
        co_await changeSceneSplash->Show(load);
    else
        load();
    // The scene is replaced at the end of the frame that asked for it.
    co_await engine::NextFrame();
}

void ZorvManager::HideSceneSplash(std::function<void()> action) {
    if (!IsSplashActive()) return;
    changeSceneSplash->Hide(std::move(action));
}

engine::Task<void> ZorvManager::ShowSplash(std::function<void()> action) {
    if (!changeSceneSplash) co_return;
    changeSceneSplash->GetGameObject().SetActive(true);
    co_await changeSceneSplash->Show([action = std::move(action)] {
        // Callers may pass an empty function, and calling one would throw.
        if (action) action();
    });
}

int ZorvManager::GetSDKLevel() {
    // 0 means not read yet: a call made before the services exist returns 0, and the next one
    // tries again.
    if (sdkLevel != 0) return sdkLevel;
    if (platform::Services* services = platform::Services::Current())
        sdkLevel = services->GetNativeBridge().GetSdkLevel();
    return sdkLevel;
}
