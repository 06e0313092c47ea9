#pragma once
// Turns the level's taps and the slot bar's merges into match-action analytics: one "normal_match_action"
// per tap (from the third on) and per merge, and one "normal_combo_action" per run of merges. A scene
// manager of the level scene, so every level starts with no taps and no combo. Main thread only.
//
// A combo starts with a merge and goes on while, at every third tap after a merge, the tapped type is still
// the first one tapped since that merge; a combo of one merge sends nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "game/foundation/Singleton.h"

class TrackingMatchAction : public Singleton<TrackingMatchAction> {
  public:
    enum class action_type { attempt = 0, match = 1 };
    enum class item_type { target = 0, other = 1 };

    std::vector<std::string> itemsClicked;                       // the last taps, at most three, oldest first
    std::int64_t timeToCreateTripleSinceLastMatch = 0;           // epoch seconds; 0: none yet
    std::int64_t timeToCreateTripleSinceLastMatchWhenMatch = 0;  // of the previous merge; 0: none yet
    bool startCheckCombo = false;
    std::string currentItemCheckCombo;  // the first type tapped since the combo's last merge
    int currentTimesCheckCombo = 0;     // taps since the combo's last merge
    std::int64_t timeComboStart = 0;
    int comboDepth = 0;
    std::vector<std::string> itemsComboName;
    std::vector<std::string> itemsComboType;
    // The level's goal types; the goal labels set them.
    std::vector<std::string> targetTypes;

    // --- what the level calls
    // An accepted tap, before the object flies: the tap's event and the combo's tap count.
    void TrackTap(const std::string& itemName);
    // A merge of three alike, before the objects move.
    void TrackMerge(const std::string& itemName);

    // --- the steps
    void Check_normal_match_action(const std::string& itemName);
    void Check_normal_combo_action(const std::string& itemName);
    void Check_normal_match_action_when_match(const std::string& itemName);
    void Track_normal_combo_action();
    void ClearComboData();

  protected:
    void Start() override;

  private:
    item_type ItemTypeOf(const std::string& itemName) const;
};
