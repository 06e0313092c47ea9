/*
 * Carries out the panel's commands by changing the game's managers and Configs directly. The level
 * and crown commands first write Configs, then hide the panel and change scene, because the
 * loading that follows works from those values. SetLevel and NextLevelAndAdd3Crowns reload the
 * level data on the way to the menu, while NextLevel goes straight to the gameplay scene.
 */
#include "game/debug/DebugTool.h"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/economy/HeaderUIManager.h"
#include "game/economy/LifeManager.h"
#include "game/foundation/BoostType.h"
#include "game/foundation/Configs.h"
#include "game/foundation/ZorvManager.h"
#include "game/gameplay/LevelsManager.h"
#include "game/level_screens/BoostManager.h"
#include "game/story/StoriesManager.h"

namespace {

// A whole number or a failure naming the input; the command ends there.
int ParseWhole(const engine::InputField& field) {
    const std::string& text = field.GetText();
    std::size_t used = 0;
    int value = 0;
    try {
        // stoi stops at the first character that does not fit, so "12a" gives 12 with used at 2 of
        // 3 and is refused below. Empty text and a number too big for int throw, and end in the
        // same failure through used = 0.
        value = std::stoi(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != text.size()) throw std::invalid_argument("not a whole number: \"" + text + "\"");
    return value;
}

// scene is held by reference across the wait, so the caller's string must live until this task
// ends. Awaiting the call directly ensures that, even for a temporary.
engine::Task<> ChangeScene(const std::string& scene) {
    if (ZorvManager::Instance) {
        co_await ZorvManager::Instance->LoadSceneSplash(scene);
    } else {
        engine::SceneManager::Current()->LoadSceneImmediate(scene);
    }
}

}  // namespace

void DebugTool::Awake() {
    engine::DontDestroyOnLoad(GetGameObject());
}

void DebugTool::Update() {
    // Moves a tenth of the way to the newest frame time, which steadies the readout. From 0, with
    // frames of 0.02 s, it holds 0.002 and then 0.0038, so the text reads 500, then 263, and
    // settles at 50.
    deltaTime += (engine::Time::UnscaledDeltaTime() - deltaTime) * 0.1f;
    if (fpsText && deltaTime > 0) fpsText->SetText(fmt::format("FPS: {:.0f}", 1.0f / deltaTime));
}

void DebugTool::ShowLog(const std::string& text) {
    if (!txtLog) return;
    engine::Transform& t = txtLog->GetTransform();
    // Shrunk to nothing first, so that the same message shown twice in a row still visibly pops up
    // again.
    t.SetLocalScale(engine::Vector3::Zero());
    txtLog->SetText(text);
    engine::Tweens::Scale(t, 1.0f, 0.25f);
}

void DebugTool::HidePanel() {
    if (debugPanel) debugPanel->SetActive(false);
}

void DebugTool::Add1Live() {
    if (!LifeManager::Instance) return;
    LifeManager::Instance->AddEnergy(1);
    ShowLog("Add 1 live success");
}

void DebugTool::Minus1Live() {
    if (LifeManager::Instance) LifeManager::Instance->AddEnergy(-1);
}

void DebugTool::Add100KCoin() {
    if (!HeaderUIManager::Instance()) return;
    HeaderUIManager::AddCoin(100000);
    ShowLog("Add 100k coin success");
}

void DebugTool::Add100Bost(int boostType) {
    BoostManager* boosts = BoostManager::Instance();
    if (!boosts) return;
    const auto type = static_cast<BoostType>(boostType);
    const bool known = boostType >= 0 && boostType <= 5;
    // EnumName is asked only for 0 to 5; a number outside that range appears in the message as its
    // digits.
    const std::string name = known ? std::string(EnumName(type)) : std::to_string(boostType);
    if (type != BoostType::Magnet && type != BoostType::Undo && type != BoostType::Fan) {
        ShowLog("Add 100 " + name + " not supported");
        return;
    }
    boosts->AddBoost(type, 100);
    ShowLog("Add 100 " + name + " success");
}

engine::Task<> DebugTool::SetLevel() {
    if (!inputFieldLevel || inputFieldLevel->GetText().empty()) {
        ShowLog("Input field is empty");
        co_return;
    }
    const int level = ParseWhole(*inputFieldLevel);
    if (level < 1 || level > Configs::TotalLevel + 1) {
        ShowLog("Invalid level");
        co_return;
    }
    // Levels are typed from 1 but stored from 0: level 7 becomes index 6. It is set before the
    // load below, which passes LevelIndex on.
    Configs::LevelIndex = level - 1;
    HidePanel();
    if (StoriesManager::Instance) StoriesManager::Instance->InitChapters().Forget();
    co_await LoadLevelsAndGoTo("Menu");
}

engine::Task<> DebugTool::NextLevelAndAdd3Crowns() {
    if (!inputFieldCrown || inputFieldCrown->GetText().empty()) co_return;
    // Adds the number typed into the field, not a fixed three.
    Configs::CurrentCrownCollected = Configs::CurrentCrownCollected + ParseWhole(*inputFieldCrown);
    Configs::IsNextLevel = true;
    Configs::UpdateLevelChess = true;
    if (!inputFieldStars) co_return;
    Configs::StarChess = ParseWhole(*inputFieldStars);
    HidePanel();
    co_await LoadLevelsAndGoTo("Menu");
}

engine::Task<> DebugTool::NextLevel() {
    Configs::IsNextLevel = true;
    HidePanel();
    Configs::LevelIndex = Configs::LevelIndex + 1;
    co_await ChangeScene("GamePlay");
}

engine::Task<> DebugTool::ReloadScene() {
    HidePanel();
    const std::string scene = engine::SceneManager::Current()->GetActiveScene().GetName();
    co_await ChangeScene(scene);
}

void DebugTool::ResetDataAndQuit() {
    engine::Prefs::DeleteAll();
    engine::Log::Write("XXX every saved key deleted; quitting");
    if (quit) quit();
}

// scene is a bare pointer read after a wait, so pass a string literal or something that lives as
// long.
engine::Task<> DebugTool::LoadLevelsAndGoTo(const char* scene) {
    engine::Ref<DebugTool> self(this);
    if (LevelsManager* levels = LevelsManager::Instance()) co_await levels->LoadLevels(Configs::LevelIndex);
    if (!self) co_return;
    co_await ChangeScene(scene);
}
