/*
 * Runs the crown challenge entry of the menu: its lock, countdown, progress towards the next
 * reward and first-time tutorial. InitCrownChallenge is the hub: it grants pending payouts, lets
 * CheckActiveSession continue, end or start a session, and then draws the current step or the
 * completed look. Session end, season index, step and crown total live in stored values, so a
 * session goes on across launches. Update counts down to endTime and fades the entry out at zero.
 * The steps come from DataController, which has to hold the season's track before progress is
 * read.
 */
#include "game/events/MenuCrownChallenge.h"

#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/task/Awaitables.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTweens.h"
#include "game/events/CrownPayout.h"
#include "game/events/CrownRoadMapManager.h"
#include "game/events/MenuCrownIconGift.h"
#include "game/foundation/CanvasModify.h"
#include "game/foundation/Configs.h"
#include "game/foundation/DataController.h"
#include "game/foundation/DateTime.h"
#include "game/foundation/DestinationOfFlyObject.h"
#include "game/foundation/FirebaseController.h"
#include "game/foundation/FlyObject.h"
#include "game/foundation/IconClockAnimation.h"
#include "game/foundation/LanguageLoader.h"
#include "game/foundation/LocalDataManager.h"
#include "game/foundation/TGlobal.h"
#include "game/foundation/UiManager.h"

namespace {

// The only crown names a season list may contain; KnownCrowns drops all others.
constexpr const char* kCrownNames[] = {"crown_blue", "crown_green", "crown_purple", "crown_red"};

// The minimum date: a session end that was never read counts as ended long ago.
const std::int64_t kMinDate = DateTime{1, 1, 1, 0, 0, 0}.ToEpochSeconds();

bool Has(const char* key) {
    return engine::Prefs::HasKey(key);
}

// The number of reward tracks limits how many seasons can be used, because a season's index also
// picks its track.
int TrackCount() {
    const LocalDataManager* local = LocalDataManager::instance.Get();
    return static_cast<int>(local ? local->rewardThresholdCrownChallenge.size()
                                  : LocalDataManager::BuiltInCrownTracks().size());
}

// Text of blanks alone gives an empty string. Past that test a last non-blank character surely
// exists, so the length is valid.
std::string Trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// Splits the list at semicolons and keeps known names in their order, duplicates included, up to
// limit. "crown_red; gold ;crown_blue" gives crown_red and crown_blue: the unknown middle part
// takes no place and later names move up.
std::vector<std::string> KnownCrowns(const std::string& list, int limit) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= list.size() && static_cast<int>(out.size()) < limit) {
        // Without a further semicolon find returns npos, and the minimum turns that into the end
        // of the text. start then passes the size and the loop stops.
        const std::size_t end = std::min(list.find(';', start), list.size());
        const std::string name = Trimmed(list.substr(start, end - start));
        for (const char* crown : kCrownNames)
            if (name == crown) out.push_back(name);
        start = end + 1;
    }
    return out;
}

}  // namespace

MenuCrownChallenge::MenuCrownChallenge() : endTime(kMinDate) {}

void MenuCrownChallenge::Awake() {
    // The first instance stays the shared one; a later one does not replace it.
    if (!instance) instance = this;
}

void MenuCrownChallenge::Start() {
    // Must be set before InitCrownChallenge, which may start a session and takes its length from
    // here.
    sessionDuration = Configs::crownSessionDuration;
    if (FlyObject* fly = flyCrown.Get()) fly->GetGameObject().SetActive(true);
    InitCrownChallenge(false);
}

void MenuCrownChallenge::OnEnable() {
    if (LanguageLoader* language = LanguageLoader::Instance.Get())
        languageChangedHandle = language->languageChanged.Add([this] { UpdateText(); });
}

void MenuCrownChallenge::OnDisable() {
    // The handler captures this, so it must not stay subscribed after the component is disabled.
    if (LanguageLoader* language = LanguageLoader::Instance.Get())
        language->languageChanged.Remove(languageChangedHandle);
}

void MenuCrownChallenge::RemapReferences(const engine::CloneMap& map) {
    map.Remap(group);
    map.Remap(activeChallenge);
    map.Remap(lockChallenge);
    map.Remap(txtLevelUnlock);
    map.Remap(fillBar);
    map.Remap(txtProcess);
    map.Remap(timeRemainingText);
    map.Remap(crownPos);
    map.Remap(vfx_hit);
    map.Remap(vfx_star_icon_gift);
    map.Remap(flyCrown);
    map.Remap(desRewardCount);
    map.Remap(currentIconReward);
    map.Remap(flyIconReward);
    map.Remap(handTut);
    map.Remap(iconClockAnimation);
    map.Remap(canvasModify);
}

// --- looks -----------------------------------------------------------------------------------------------

bool MenuCrownChallenge::IsUnlockCrownChallenge() {
    // LevelIndex counts from 0: with an unlock level of 10, index 9 is the first that unlocks.
    return Configs::LevelIndex + 1 >= Configs::LEVEL_UNLOCK_ROAD_MAP;
}

// Safe to repeat: each call reads the stored state again. isAnim only chooses between a fade and a
// direct switch from the locked look to the active one.
void MenuCrownChallenge::InitCrownChallenge(bool isAnim) {
    if (!IsUnlockCrownChallenge()) {
        UpdateText();
        Configs::ISCROWCHALLENGEUNLOCK = false;
        SetLockChallenge();
        return;
    }
    Configs::ISCROWCHALLENGEUNLOCK = true;
    // Steps paid before a stop are granted before the session can move on.
    CrownPayout::GrantAllPending();
    // Must come before the step tests below, since it loads the season's track and may reset level
    // and crowns.
    CheckActiveSession();
    if (IsFullLevel()) {
        SetFullReward();
    } else {
        // Moves on one step at most per call. The level is tested again afterwards because that
        // step may have been the last, and CrownRequire would then throw.
        if (Configs::TotalCrownsCollected >= CrownRequire()) CompensationReward();
        if (IsFullLevel()) {
            SetFullReward();
        } else {
            ShowCrownProcess();
            SetCurrentReward(false);
        }
    }
    // Update clears the interactable flag when the countdown runs out, so an entry that has faded
    // out is not made active again here.
    if (engine::CanvasGroup* g = group.Get(); g && g->IsInteractable()) SetActiveChallenge(isAnim);
}

void MenuCrownChallenge::SetCurrentReward(bool animate) {
    MenuCrownIconGift* icon = currentIconReward.Get();
    // The full-level test must precede the lookup, which throws past the last step.
    if (!icon || IsFullLevel()) return;
    const RewardThresholdNode& step = GetRoadMapNodeData();
    if (step.rewardItemData.empty()) return;
    // Only the first item of a step is shown as its icon, even when the step grants several.
    const RewardItemData& reward = step.rewardItemData.front();
    icon->Init(reward.icon, reward.count, reward.contact).Forget();
    icon->ShowGift(animate).Forget();
}

void MenuCrownChallenge::UpdateText() {
    // Only the locked look uses this text, so a language change needs no work once the challenge
    // is open.
    if (IsUnlockCrownChallenge()) return;
    if (engine::Text* text = txtLevelUnlock.Get())
        text->SetText(TGlobal::GetLocalizedString("Zorv", "reach_level") + " " +
                      std::to_string(Configs::LEVEL_UNLOCK_ROAD_MAP));
}

void MenuCrownChallenge::SetLockChallenge() {
    if (engine::CanvasGroup* active = activeChallenge.Get()) active->GetGameObject().SetActive(false);
    if (engine::CanvasGroup* locked = lockChallenge.Get()) locked->GetGameObject().SetActive(true);
}

void MenuCrownChallenge::SetActiveChallenge(bool isAnim) {
    engine::CanvasGroup* active = activeChallenge.Get();
    engine::CanvasGroup* locked = lockChallenge.Get();
    if (!isAnim) {
        if (active) active->GetGameObject().SetActive(true);
        if (locked) locked->GetGameObject().SetActive(false);
        return;
    }
    if (active) {
        // Alpha is set to 0 before the object is activated, so the panel does not flash at full
        // strength before the fade.
        active->SetAlpha(0);
        active->GetGameObject().SetActive(true);
        engine::UiTweens::Fade(*active, 1, 0.25f);
    }
    if (locked) {
        locked->SetAlpha(1);
        engine::UiTweens::Fade(*locked, 0, 0.25f);
    }
}

// Needs a current step, because CrownRequire throws when the track is complete. shownCount
// remembers the number on screen.
void MenuCrownChallenge::WriteProcess(int count) {
    shownCount = count;
    if (engine::Text* text = txtProcess.Get())
        text->SetText(std::to_string(count) + "/" + std::to_string(static_cast<int>(CrownRequire())));
}

void MenuCrownChallenge::ShowCrownProcess() {
    const int total = Configs::TotalCrownsCollected;
    // 3 crowns of 12 fill a quarter of the bar and read "3/12".
    if (engine::UiImage* bar = fillBar.Get()) bar->SetFillAmount(static_cast<float>(total) / CrownRequire());
    WriteProcess(total);
}

// Used when no current step exists, so it must not ask for CrownRequire.
void MenuCrownChallenge::SetFullReward() {
    if (engine::Text* text = txtProcess.Get())
        text->SetText(TGlobal::GetLocalizedString("Zorv", "you_have_completed_it_all"));
    if (engine::UiImage* bar = fillBar.Get()) bar->SetFillAmount(1);
    if (MenuCrownIconGift* icon = currentIconReward.Get()) icon->HideGift();
}

// Fractions are cut off: 3725.9 seconds becomes 3725 and reads 01:02:05.
std::string MenuCrownChallenge::FormatTimeRemaining(double seconds) {
    // Just below zero a time span's parts all read 0.
    const auto whole = std::max<std::int64_t>(0, static_cast<std::int64_t>(seconds));
    return fmt::format("{:02}:{:02}:{:02}", whole / 3600 % 24, whole / 60 % 60, whole % 60);
}

std::string MenuCrownChallenge::GetTimeRemaining() const {
    return FormatTimeRemaining(TotalSeconds);
}

void MenuCrownChallenge::Update() {
    if (!IsStartSession) return;
    // The remaining time is taken from the clock anew each frame, not summed from frame times, so
    // a pause of the game does not make it drift.
    TotalSeconds = static_cast<double>(endTime - TGlobal::GetUnixTime());
    // Fires when the whole second has gone down. A jump from 10 to 7 raises the event once, not
    // three times, so listeners must not count seconds by it.
    if (std::floor(previousTotalSeconds) - std::floor(TotalSeconds) >= 1) {
        onOneSecondChange.Invoke();
        if (IconClockAnimation* clock = iconClockAnimation.Get()) clock->RunHandClock();
    }
    previousTotalSeconds = TotalSeconds;
    // The text changes once a second; no formatting in the frames between.
    const int second = static_cast<int>(std::max(0.0, TotalSeconds));
    if (second != lastShownSecond) {
        lastShownSecond = second;
        if (engine::Text* text = timeRemainingText.Get()) text->SetText(FormatTimeRemaining(TotalSeconds));
    }
    if (TotalSeconds <= 0) {
        // Clearing the flag makes this ending run once; the next frame returns at the top.
        IsStartSession = false;
        if (engine::CanvasGroup* g = group.Get()) {
            g->SetInteractable(false);
            engine::UiTweens::Fade(*g, 0, 0.25f);
        }
    }
}

// --- the session -----------------------------------------------------------------------------------------

std::vector<std::string> MenuCrownChallenge::SeasonList() {
    const FirebaseController* remote = FirebaseController::instance.Get();
    const int tracks = TrackCount();
    std::vector<std::string> list =
        KnownCrowns(remote ? remote->crownSeason : FirebaseController::DEFAULT_CROWN_SEASON, tracks);
    if (list.empty()) list = KnownCrowns(FirebaseController::DEFAULT_CROWN_SEASON, tracks);
    return list;
}

// Decides from the stored end time. Time left continues the session; an end within the last
// SecondsPerNextSeason seconds hides the entry; an older end starts a new session. If that gap
// were 60, an end 10 seconds ago gives -10 + 60 = 50 and hides it, while one 70 seconds ago gives
// -10 and starts anew.
void MenuCrownChallenge::CheckActiveSession() {
    if (!Has(SessionEndTimeKey)) {
        ResetSession();
        StartNewSession();
    } else {
        const std::string stored = engine::Prefs::GetString(SessionEndTimeKey);
        // An unreadable date leaves endTime as it was. On a fresh component that is the minimum
        // date, which leads to a new session.
        if (auto parsed = DateTime::Parse(stored))
            endTime = parsed->ToEpochSeconds();
        else
            engine::Log::Format("MenuCrownChallenge: \"{}\" holds \"{}\", which is no date",
                                SessionEndTimeKey, stored);
        const std::int64_t remaining = endTime - TGlobal::GetUnixTime();
        const int index = Configs::ActiveCrownIndex;
        if (remaining > 0) {
            // The stored index can fall out of range when the season list gets shorter. It is
            // checked before the track is loaded, and the running session is given up if it has
            // none.
            if (index < 0 || index >= static_cast<int>(SeasonList().size())) {
                engine::Log::Format("MenuCrownChallenge: crown index {} has no track; a new session starts",
                                    index);
                ResetSession();
                StartNewSession();
            } else if (DataController* data = DataController::Instance.Get()) {
                data->InitCrownChallengeData(index);
            }
        } else if (remaining + Configs::SecondsPerNextSeason > 0) {
            QuickEndSession();
        } else {
            ResetSession();
            StartNewSession();
        }
    }
    IsStartSession = true;
}

// Clears the progress but keeps the crown index, which StartNewSession needs to find the next
// season.
void MenuCrownChallenge::ResetSession() {
    engine::PrefsBatch batch;
    engine::Prefs::DeleteKey(SessionEndTimeKey);
    // Read before the level is set to 0 below, as it tells how many node keys there are to delete.
    const int passed = Configs::CurrentRoadMapLevel;
    for (int i = 0; i < passed; ++i)
        engine::Prefs::DeleteKey(std::string(CrownPayout::NodeKey) + std::to_string(i));
    Configs::CurrentRoadMapLevel = 0;
    Configs::TotalCrownsCollected = 0;
    batch.Commit();
}

// Moves to the next season and wraps round: of four seasons, 1 leads to 2 and 3 leads to 0. A
// stored index past the end also gives 0, and -1 gives the first season. At least one season must
// exist, because the name is read without a range check.
void MenuCrownChallenge::StartNewSession() {
    endTime = TGlobal::GetUnixTime() + static_cast<std::int64_t>(sessionDuration);
    const std::vector<std::string> seasons = SeasonList();
    const int current = Configs::ActiveCrownIndex;
    const int next = current < static_cast<int>(seasons.size()) - 1 ? current + 1 : 0;
    // End time, index and name are committed together, so a stop cannot leave a new end time with
    // the old season.
    engine::PrefsBatch batch;
    engine::Prefs::SetString(SessionEndTimeKey, DateTime::FromEpochSeconds(endTime).ToText());
    Configs::ActiveCrownIndex = next;
    Configs::ActiveCrown = seasons[static_cast<std::size_t>(next)];
    batch.Commit();
    // Loads the new season's track, so that the step lookups that follow read it and not the
    // previous one.
    if (DataController* data = DataController::Instance.Get()) data->InitCrownChallengeData(next);
}

void MenuCrownChallenge::QuickEndSession() {
    IsStartSession = false;
    if (engine::CanvasGroup* g = group.Get()) {
        g->SetAlpha(0);
        g->GetGameObject().SetActive(false);
    }
}

// --- the track -------------------------------------------------------------------------------------------

const std::vector<RewardThresholdNode>& MenuCrownChallenge::Steps() {
    // Gives the returned reference something lasting to point at when there is no DataController.
    // The empty list makes IsFullLevel true, which keeps callers away from the lookups.
    static const std::vector<RewardThresholdNode> none;
    const DataController* data = DataController::Instance.Get();
    return data ? data->rewardThresholdCrownChallenge.rewardThresholdNode : none;
}

bool MenuCrownChallenge::IsFullLevel() {
    return IsFullLevel(Configs::CurrentRoadMapLevel);
}

bool MenuCrownChallenge::IsFullLevel(int index) {
    return index >= static_cast<int>(Steps().size());
}

const RewardThresholdNode& MenuCrownChallenge::GetRoadMapNodeData() {
    return GetRoadMapNodeData(Configs::CurrentRoadMapLevel);
}

const RewardThresholdNode& MenuCrownChallenge::GetRoadMapNodeData(int index) {
    // at throws std::out_of_range for an index past the track, so callers test IsFullLevel first.
    return Steps().at(static_cast<std::size_t>(index));
}

float MenuCrownChallenge::CrownRequire() {
    return static_cast<float>(GetRoadMapNodeData().requiredThreshold);
}

// Counts how many steps the collected crowns would pay for, starting at the current one, and
// changes nothing stored. With needs of 5, 10 and 20 and 17 crowns, 5 leaves 12, 10 leaves 2, and
// 20 is too much, so the result is 2.
int MenuCrownChallenge::GetRewardCountWithCrown() {
    const std::vector<RewardThresholdNode>& steps = Steps();
    const int n = static_cast<int>(steps.size());
    const int index = Configs::CurrentRoadMapLevel;
    int a = Configs::TotalCrownsCollected;
    int k = 0;
    while (index < n) {
        const int i = index + k;
        const int need = steps[static_cast<std::size_t>(i)].requiredThreshold;
        if (a < need) break;
        ++k;
        a -= need;
        // Stops after the last step before the next pass could read beyond the track; crowns left
        // over are ignored.
        if (i + 1 >= n) break;
    }
    return k;
}

// Pays for one step out of the crown total and moves to the next, keeping the rest: 17 crowns with
// a need of 5 become 12. The caller must have checked that the total is enough, or it would go
// negative.
void MenuCrownChallenge::CompensationReward() {
    engine::PrefsBatch batch;
    // The crowns must be taken off before the level rises, because CrownRequire reads the need of
    // the current level.
    Configs::TotalCrownsCollected = Configs::TotalCrownsCollected - static_cast<int>(CrownRequire());
    Configs::CurrentRoadMapLevel = Configs::CurrentRoadMapLevel + 1;
    batch.Commit();
}

// --- taps and tutorials ----------------------------------------------------------------------------------

void MenuCrownChallenge::ShowCrownChallenge() {
    UiManager* ui = UiManager::instance.Get();
    // A road map that is already open, or a locked challenge, makes the tap do nothing.
    if (!ui || ui->HasTempUIObj(UiManager::str_keyCrownChallengeRoadMap) || !Configs::ISCROWCHALLENGEUNLOCK)
        return;
    if (Has(ShowIntroduceKey)) {
        ui->LoadCrownChallengeRoadMap().Forget();
        return;
    }
    // The first tap leads to the introduction and later taps to the road map. The key is stored
    // before loading, so the introduction is chosen once.
    engine::Prefs::SetInt(ShowIntroduceKey, 1);
    // A player who has tapped the entry needs no pointer to it, so the highlight tutorial is
    // marked as done too.
    if (IsUnlockCrownChallenge() && !Has(ShowTutUnlockCrownKey))
        engine::Prefs::SetInt(ShowTutUnlockCrownKey, 1);
    if (CanvasModify* lift = canvasModify.Get()) lift->UnHightLight();
    if (engine::GameObject* hand = handTut.Get()) hand->SetActive(false);
    ui->LoadCrownChallengeIntroduce().Forget();
}

void MenuCrownChallenge::CheckUnlockCrownChallenge() {
    RunUnlockTutorial().Forget();
}

engine::Task<void> MenuCrownChallenge::RunUnlockTutorial() {
    // The menu can be destroyed during the wait, so members are used afterwards only if this Ref
    // still holds.
    engine::Ref<MenuCrownChallenge> self(this);
    if (IsUnlockCrownChallenge() && !Has(ShowTutCrownKey)) {
        // Stored before the level test, so a player already past the unlock level is marked as
        // well and gets no tutorial later.
        engine::Prefs::SetInt(ShowTutCrownKey, 1);
        if (Configs::LevelIndex + 1 == Configs::LEVEL_UNLOCK_ROAD_MAP) {
            // Must be lowered before the wait below, or a value left from an earlier close would
            // end it at once.
            if (UiManager* ui = UiManager::instance.Get()) ui->IsPopUpCloseHandle = false;
            ShowBlackMaskAndHighLightCrown().Forget();
            // Released by the crown road map's close, which the introduction's first close opens.
            co_await engine::WaitUntil([] {
                // A missing UiManager also ends the wait, since nothing could raise the flag any
                // more.
                UiManager* ui = UiManager::instance.Get();
                return !ui || ui->IsPopUpCloseHandle;
            });
            if (!self) co_return;
        }
    }
    if (CanvasModify* lift = canvasModify.Get()) lift->UnHightLight();
    CrownUpdateHandled();
}

engine::Task<void> MenuCrownChallenge::ShowBlackMaskAndHighLightCrown() {
    if (!IsUnlockCrownChallenge() || Has(ShowTutUnlockCrownKey)) co_return;
    engine::Ref<MenuCrownChallenge> self(this);
    // Stored before the delay, so a stop in the middle does not show the highlight again.
    engine::Prefs::SetInt(ShowTutUnlockCrownKey, 1);
    if (CanvasModify* lift = canvasModify.Get()) lift->HightLight();
    if (engine::GameObject* hand = handTut.Get()) hand->SetActive(true);
    co_await engine::Delay(1000);
    // The entry changes to its active look only after the pause, with a fade, while the highlight
    // is drawing attention to it.
    if (self) InitCrownChallenge(true);
}
