#pragma once
// The four boosters under the board (magnet, undo, freeze, fan): their buttons, their effects and the flags
// of the running level that the HUD and play read. One per level scene, reached through `instance`; a
// second copy removes its own object when it is created.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/task/Task.h"
#include "game/gameplay/GameFlags.h"

class BoostButton;
class FreezePanel;

class BoostController final : public engine::Component {
  public:
    static inline engine::Ref<BoostController> instance;
    static constexpr const char* FreezePanelAddress = "Assets/ZorvResources/UI/Game/Panel/FreezePanel.prefab";

    float shuffleForce = 7;  // the fan's impulse scale, newton seconds on a unit mass
    int freezeTime = 10;     // seconds of one freeze
    // --- the running visuals; magnet, fan and undo refuse while any is set
    bool usingMagnet = false;
    bool usingFan = false;
    bool usingUndo = false;  // nothing runs the undo visual, so it stays false
    // --- level-wide flags, kept in GameFlags so the countdown reads them without the boosters
    static inline bool& isFreeze = GameFlags::isFreeze;
    static inline bool& isPauseGame = GameFlags::isPauseGame;

    std::vector<engine::Ref<BoostButton>> boostButtons;  // the tutorials address them by index
    engine::Ref<BoostButton> currentBoostButton;         // the empty one that opened the purchase popup

    BoostController() = default;
    BoostController(const BoostController&) = delete;

    void InitData();
    bool IsUsingBoost() const { return usingMagnet || usingFan || usingUndo; }
    // A freeze counts as running from its first step, while its panel still loads.
    bool IsFreezeRunning() const { return isFreeze || freezeStarting; }

    // --- the effects; the buttons start them without awaiting
    engine::Task<void> UseMagnet();
    engine::Task<void> UseFan();
    engine::Task<void> UseFreeze();
    bool CanUndoObject() const;
    void UseUndo();

    void PauseGame();
    void ResuneGame();

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    bool freezeStarting = false;
    engine::Ref<FreezePanel> freezePanel;
};
