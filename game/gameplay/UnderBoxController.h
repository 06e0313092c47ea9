#pragma once
// The slot bar under the board: the ordered list of the objects in it and the list of its slots. It decides
// where a tapped object goes (right after the last of its type), re-flies the objects a change displaced,
// merges three alike side by side once they stand still, warns while one slot is left and ends the level as
// out of space when the bar stays full for 700 ms. A component of the level scene; the first one is the
// instance and a second removes its own object.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/task/CancellationTokenSource.h"
#include "engine/task/Task.h"

class MatchObject;
class PlaneBox;

class UnderBoxController : public engine::Component {
  public:
    // How an object reaches its slot.
    enum class FlyType { ContextToBased = 0, BasedToBased = 1 };

    static inline engine::Ref<UnderBoxController> instance;

    std::vector<engine::Ref<PlaneBox>> planeBoxes;          // slot index = list position
    engine::Ref<PlaneBox> finalPaneBox;                     // the eighth slot; in the list once unlocked
    std::vector<engine::Ref<MatchObject>> listMatchObject;  // bar order; entry i belongs in slot i
    int MaxSlot = 7;
    float start_pos_x = 2.36f;     // local x of slot 0
    float start_pos_x_2 = 1.536f;  // local x of slot 1
    float distance_x = 1.536f - 2.36f;
    std::unique_ptr<engine::CancellationTokenSource> cts_CheckAlmostFullSlot;

    // The bar of the level scene: seven slots and the final slot, each with its sprite, warning overlays,
    // centre marker and merge particle, turned half a turn about the vertical so slot 0 is on the left.
    // Laid out for seven slots until InitBoxPosition runs.
    static UnderBoxController& Create(engine::Transform* parent = nullptr);

    // --- layout
    // Lays the bar out for the current level's slot count.
    void InitBoxPosition();
    // The same for a given slot count; the level's count comes through InitBoxPosition().
    void InitBoxPosition(int totalPlaneBox);
    void InitBoxs();
    void UnlockFinalSlot();

    // --- inserting; fire-and-forget
    void AddMatchObject(MatchObject& _matchObject);
    // The insert position, or -1 when the bar is full.
    int GetAvailableIndex(const MatchObject& _matchObject) const;
    // Three entries of the object's type stand side by side in the list.
    bool IsMatch(const MatchObject& _matchObject, bool isReverse) const;

    // --- merging
    engine::Task<void> CheckCorrectPlace();
    void CheckAllMatches();
    engine::Task<void> CheckMatch(MatchObject& _matchObject);
    engine::Task<void> Merge3Object(MatchObject& obj0, MatchObject& obj1, MatchObject& obj2, int indexMerge);

    // --- fullness
    void CheckWarmingSlot();
    void ShowAlmostFullSlot();
    bool CheckAlmostFullSlot() const;
    bool CheckFullSlot() const;

    // --- undo, clear and queries
    void UndoObject();
    void ClearBar();
    int GetCountAvailableObject(const std::string& name) const;
    bool IsPlaneBoxAvailable() const;
    PlaneBox* GetPlaneBoxAvailable() const;
    void ResetPlaneBoxs();

  protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

  private:
    engine::Task<void> AddMatchObjectAsync(engine::Ref<MatchObject> obj);
    engine::Task<void> ShowAlmostFullSlotAsync();
    engine::Task<void> ClearBarAsync();
    PlaneBox* SlotAt(int i) const;
    int Count() const { return static_cast<int>(listMatchObject.size()); }
    // The seconds a move between slots takes for the x distance left to cover.
    static float ReflyTime(float dx);
    // Gives back to the goals one object that left the bar without merging.
    static void ReturnToGoals(MatchObject& object);

    bool isFinalSlotUnlocked = false;
};
