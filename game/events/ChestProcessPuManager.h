#pragma once
// The chest progress popups, opened by tapping a chest on the home screen: the chest's fill bar and
// count (the level chest shows a lock panel instead below its unlock level), and an interstitial advert
// on the way out. The numbers come from the chest's saved count and its track, as the chest itself reads
// them. A component beside the popup's PopUpAnimation; main thread only.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/events/ChessManagerBase.h"

class PopUpAnimation;

class ChestProcessPuManager : public engine::Component {
  public:
    engine::Ref<PopUpAnimation> popUp;
    engine::Ref<engine::UiImage> fillImg;
    engine::Ref<engine::Text> txtProcess;
    engine::Ref<engine::GameObject> pnUnlock;  // the progress panel
    engine::Ref<engine::GameObject> pnLock;    // the level chest's lock panel; empty on the star chest
    engine::Ref<engine::Text> txtLevelUnlock;

    // Asks for an interstitial, then closes and destroys the popup when the advert is done (at once when
    // none is shown).
    void ClosePopUpClick();

    static void RegisterPrefabs();

  protected:
    explicit ChestProcessPuManager(ChessType chest) : chest(chest) {}
    void OnEnable() override;
    void RemapReferences(const engine::CloneMap& map) override;

  private:
    ChessType chest;
    bool closing = false;
};

class LevelChestProcessPuManager final : public ChestProcessPuManager {
  public:
    static constexpr const char* kAddress = "Assets/ZorvResources/UI/LevelChess/LevelChessPuCanvas.prefab";
    LevelChestProcessPuManager() : ChestProcessPuManager(ChessType::LevelChest) {}
};

class StarChestProcessPuManager final : public ChestProcessPuManager {
  public:
    static constexpr const char* kAddress = "Assets/ZorvResources/UI/StarChest/StarChessPuCanvas.prefab";
    StarChestProcessPuManager() : ChestProcessPuManager(ChessType::StarChest) {}
};
