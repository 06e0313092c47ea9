#pragma once
// The end router of a level: every ending arrives here through UIGameManager::ShowEndGame and opens the
// victory transition, a continue offer or the failed panel. A component of the HUD; the first one created
// takes `instance`.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/task/Task.h"
#include "game/foundation/EndGameType.h"

class PanelEndGame final : public engine::Component {
  public:
    static inline engine::Ref<PanelEndGame> instance;
    // The time-up offer is requested or open; the header bar stays hidden meanwhile.
    static inline bool isShowingTimeUpPanel = false;

    std::string pnLevelComplete = "pnLevelComplete";
    std::string pnOutOfSpace = "pnOutOfSpace";
    std::string pnTimeUp = "pnTimeUp";
    std::string pnLevelFailed = "pnLevelFailed";

    static std::string PanelAddress(const std::string& name) {
        return "Assets/ZorvResources/UI/Game/Panel/" + name + ".prefab";
    }

    engine::Task<void> Show(EndGameType endGameType);
    // The win steps; raised by the victory transition.
    engine::Task<void> ShowWinPanel();

    // The result panel (level complete or failed) shown in this level, once.
    bool IsResultShown() const { return resultShown; }

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    // Instantiated under this object; empty when the load failed (the failure is logged and the level
    // goes home, so the player is never left without a way out).
    engine::Task<engine::Ref<engine::GameObject>> InstiatePanel(std::string name);

    bool resultShown = false;
    bool winStarted = false;
    bool offerLoading = false;  // the out-of-space offer is on its way
};
