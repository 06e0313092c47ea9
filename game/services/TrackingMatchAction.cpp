/*
 * Taps and merges arrive through two entry points that share one combo state. TrackTap reports the
 * sliding window of recent taps, then counts the tap towards a running combo; TrackMerge opens or
 * extends that combo, renews the time stamp the taps measure from, and reports the merge itself. A
 * combo is sent only from a later tap that breaks it, and its data are then wiped for the next
 * merge to start afresh.
 */
#include "game/services/TrackingMatchAction.h"

#include <algorithm>

#include "game/foundation/TGlobal.h"
#include "game/services/LogEventTracking.h"

namespace {

const char* Name(TrackingMatchAction::action_type a) {
    return a == TrackingMatchAction::action_type::match ? "match" : "attempt";
}
const char* Name(TrackingMatchAction::item_type t) {
    return t == TrackingMatchAction::item_type::target ? "target" : "other";
}
// [a]-[b]-[c]
std::string Bracketed(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items) out += (out.empty() ? "[" : "-[") + item + "]";
    return out;
}

}  // namespace

void TrackingMatchAction::Start() {
    timeComboStart = 0;
    timeToCreateTripleSinceLastMatch = 0;
    timeToCreateTripleSinceLastMatchWhenMatch = 0;
    startCheckCombo = false;
}

TrackingMatchAction::item_type TrackingMatchAction::ItemTypeOf(const std::string& itemName) const {
    // Names are compared exactly, so while targetTypes is empty every item reports as "other".
    return std::find(targetTypes.begin(), targetTypes.end(), itemName) != targetTypes.end()
               ? item_type::target
               : item_type::other;
}

void TrackingMatchAction::TrackTap(const std::string& itemName) {
    Check_normal_match_action(itemName);
    if (!startCheckCombo) return;
    ++currentTimesCheckCombo;
    if (currentItemCheckCombo.empty()) currentItemCheckCombo = itemName;
    // Only the third, sixth and so on tap is compared, not those between: after a merge, taps A,
    // B, A keep the combo, while A, B, B end it.
    if (currentTimesCheckCombo % 3 == 0 && currentItemCheckCombo != itemName) Track_normal_combo_action();
}

void TrackingMatchAction::TrackMerge(const std::string& itemName) {
    if (startCheckCombo) {
        currentItemCheckCombo.clear();
        currentTimesCheckCombo = 0;
    } else {
        startCheckCombo = true;
    }
    // The flag must be set by now, since this step returns without recording the merge while
    // startCheckCombo is false.
    Check_normal_combo_action(itemName);
    timeToCreateTripleSinceLastMatch = TGlobal::GetUnixTime();
    Check_normal_match_action_when_match(itemName);
}

void TrackingMatchAction::Check_normal_match_action(const std::string& itemName) {
    itemsClicked.push_back(itemName);
    if (itemsClicked.size() < 3) return;
    // Dropping the oldest makes the window slide by one: taps A, B, A, A report [A]-[B]-[A], then
    // [B]-[A]-[A].
    if (itemsClicked.size() > 3) itemsClicked.erase(itemsClicked.begin());
    const bool alike = itemsClicked[0] == itemsClicked[1] && itemsClicked[1] == itemsClicked[2];
    const action_type action = alike ? action_type::match : action_type::attempt;
    std::int64_t time = 0;
    // Only once a merge has stamped the time: until then the tap reports 0.
    if (timeToCreateTripleSinceLastMatch != 0) {
        const std::int64_t now = TGlobal::GetUnixTime();
        time = now - timeToCreateTripleSinceLastMatch;
        // An attempt leaves the stamp alone, so times keep growing until a match: with a stamp of
        // 100, an attempt at 104 reports 4 and a match at 107 reports 7 and restarts from 107.
        if (action == action_type::match) timeToCreateTripleSinceLastMatch = now;
    }
    LogEventTracking::normal_match_action(Name(action), Name(ItemTypeOf(itemsClicked[2])),
                                          Bracketed(itemsClicked), static_cast<float>(time));
}

void TrackingMatchAction::Check_normal_combo_action(const std::string& itemName) {
    if (!startCheckCombo) return;
    // Only the first merge starts the clock, so this test has to come before the depth is raised.
    if (comboDepth == 0) timeComboStart = TGlobal::GetUnixTime();
    ++comboDepth;
    itemsComboName.push_back(itemName);
    itemsComboType.push_back(Name(ItemTypeOf(itemName)));
}

void TrackingMatchAction::Check_normal_match_action_when_match(const std::string& itemName) {
    const std::int64_t now = TGlobal::GetUnixTime();
    // Merges keep a stamp of their own because matching taps move the other one: merges at 100 and
    // 130 report 0 and 30.
    const std::int64_t time =
        timeToCreateTripleSinceLastMatchWhenMatch != 0 ? now - timeToCreateTripleSinceLastMatchWhenMatch : 0;
    timeToCreateTripleSinceLastMatchWhenMatch = now;
    LogEventTracking::normal_match_action(Name(action_type::match), Name(ItemTypeOf(itemName)),
                                          Bracketed({itemName, itemName, itemName}),
                                          static_cast<float>(time));
}

void TrackingMatchAction::Track_normal_combo_action() {
    if (startCheckCombo) {
        startCheckCombo = false;
        if (comboDepth > 1)
            LogEventTracking::normal_combo_action(
                Bracketed(itemsComboName), Bracketed(itemsComboType), comboDepth,
                static_cast<float>(TGlobal::GetUnixTime() - timeComboStart), "multi_match");
    }
    ClearComboData();
}

void TrackingMatchAction::ClearComboData() {
    timeComboStart = 0;
    comboDepth = 0;
    itemsComboName.clear();
    itemsComboType.clear();
    currentItemCheckCombo.clear();
    currentTimesCheckCombo = 0;
}
