#pragma once
// The cheat panel for trying the game out: lives, coins, boosters, level jumps, crowns and stars, a data
// reset and a scene reload, with a short confirmation text and a frame-rate readout. Debug builds only; a
// release build has none of it. Lives across scene loads; reached through the manager base.
#include <functional>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/task/Task.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/foundation/Singleton.h"

class DebugTool : public Singleton<DebugTool> {
  public:
    engine::Ref<engine::GameObject> debugPanel;
    engine::Ref<engine::InputField> inputFieldLevel;
    engine::Ref<engine::InputField> inputFieldCrown;
    engine::Ref<engine::InputField> inputFieldStars;
    engine::Ref<engine::Text> txtLog;
    engine::Ref<engine::Text> fpsText;
    float deltaTime = 0;  // smoothed unscaled frame time, seconds

    // Ends the app after the data reset; the app sets it (a test may watch it).
    static inline std::function<void()> quit;

    // --- commands, one per panel button
    void Add1Live();
    void Minus1Live();
    void Add100KCoin();
    // 0 Magnet, 1 Undo, 3 Fan; other numbers add nothing and say so.
    void Add100Bost(int boostType);
    engine::Task<> SetLevel();
    engine::Task<> NextLevelAndAdd3Crowns();
    engine::Task<> NextLevel();
    engine::Task<> ReloadScene();
    void ResetDataAndQuit();

    void ShowLog(const std::string& text);
    void HidePanel();

  protected:
    void Awake() override;
    void Update() override;

  private:
    engine::Task<> LoadLevelsAndGoTo(const char* scene);
};
