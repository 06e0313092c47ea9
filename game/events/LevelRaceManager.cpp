/*
 * Creates, times, ranks and shows the race from what Prefs holds. InitLevelRaceData is the way in:
 * it makes a race if none is stored, then loads it, measures the time passed, advances the racers
 * unless an end is stored, sorts them and looks for a prize. That order matters, because
 * opponents' progress comes from the measured time and the places come from the sorted list, whose
 * index is both the place (0 is first) and the row on the panel. Update only counts the remaining
 * time down; progress moves when the race is loaded again.
 */
#include "game/events/LevelRaceManager.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/task/Awaitables.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/events/HomeBtnLevelRace.h"
#include "game/events/LevelRaceAvatars.h"
#include "game/events/LevelRacePlayerItemView.h"
#include "game/events/RewardGrant.h"
#include "game/foundation/Configs.h"
#include "game/foundation/DateTime.h"
#include "game/foundation/TGlobal.h"
#include "game/foundation/UiManager.h"

namespace {

// The player and the opponents together. A stored list may hold from one racer up to this many.
constexpr int kParticipants = 5;

// Race time follows the running loop's clock; the real clock serves only when there is no loop.
std::int64_t UtcNow() {
    if (engine::FrameLoop* loop = engine::FrameLoop::Current()) return loop->GetClock().UtcEpochSeconds();
    return engine::RealClock().UtcEpochSeconds();
}

// Puts the value in place of the first "XXX": with 10, "XXX levels" becomes "10 levels". A text
// without the marker comes back unchanged.
std::string Replaced(std::string text, int value) {
    const std::size_t at = text.find("XXX");
    if (at != std::string::npos) text.replace(at, 3, std::to_string(value));
    return text;
}

void RefreshHomeButton() {
    if (HomeBtnLevelRace* button = HomeBtnLevelRace::Instance()) button->CheckIsStartRace();
}

}  // namespace

LevelRaceManager::LevelRaceManager() {
    levelRacePlayers.resize(kParticipants);
    // The id names the racer's Prefs keys, so it stays with the record when sorting moves it to
    // another index.
    for (int i = 0; i < kParticipants; ++i) levelRacePlayers[static_cast<std::size_t>(i)].id = i;
}

void LevelRaceManager::Awake() {
    if (!instance) instance = this;
}

// Every scene reference of the manager has its line here; a new one needs a line too, or it is
// left out of the remapping.
void LevelRaceManager::RemapReferences(const engine::CloneMap& map) {
    map.Remap(container);
    for (auto& row : levelRacePlayerItemViews) map.Remap(row);
    map.Remap(btnContinue);
    map.Remap(btnClose);
    map.Remap(txtIntroduce);
    map.Remap(txtCounDownTime);
    map.Remap(txtContinue);
}

// The target, race time and ranges must be set before the load: the load needs the race time for
// the countdown, and a new race draws its paces from the ranges. Without a stored race nothing is
// created here; that waits for InitLevelRaceData, which Show calls.
void LevelRaceManager::Start() {
    SeasonMaxProgress = Configs::LevelRaceMaxProgress;
    seasonTime = Configs::TimeSeasonLevelRace * 60.0;
    processRanges = ProcessRangeConfig::ForTarget(SeasonMaxProgress);
    if (IsRaceStart()) InitLevelRaceData();
}

bool LevelRaceManager::IsRaceStart() {
    return engine::Prefs::HasKey(SeasonKey);
}

void LevelRaceManager::InitLevelRaceData() {
    if (!IsRaceStart()) {
        engine::Prefs::SetInt(SeasonKey, 1);
        InitNewRaceData();
        RefreshHomeButton();
    }
    // A race just created goes through the same load as an old one, so the countdown, order and
    // prize flag are set in one place.
    LoadLevelRaceData();
}

// Draws a fresh race into the existing records and stores it. The record at index 0 becomes the
// player whatever its id, since an earlier race may have left the list in another order.
void LevelRaceManager::InitNewRaceData() {
    if (engine::GameObject* cont = btnContinue.Get()) cont->SetActive(true);
    if (engine::Text* countdown = txtCounDownTime.Get()) countdown->SetColor(normalColor);
    const std::vector<std::string> names = TGlobal::ListName();
    std::vector<std::string> drawn;
    // Repeats are drawn again, so this ends only when five different names are found; the name
    // list must hold at least that many.
    while (static_cast<int>(drawn.size()) < kParticipants) {
        const std::string& name =
            names[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(names.size())))];
        if (std::find(drawn.begin(), drawn.end(), name) == drawn.end()) drawn.push_back(name);
    }
    engine::PrefsBatch batch;
    for (std::size_t i = 0; i < levelRacePlayers.size(); ++i) {
        LevelRacePlayer& p = levelRacePlayers[i];
        p.IsPlayer = i == 0;
        if (p.IsPlayer) {
            p.processLevelPath.clear();
            p.SetPlayerName(TGlobal::GetLocalizedString("Zorv", "you"));
        } else {
            p.SetPlayerName(drawn[i % drawn.size()]);
            p.SetAvatar(std::to_string(engine::Random::Range(1, LevelRaceAvatars::Count + 1)));
            // The last record is the one drawn with isLow set, which changes the upper end of its
            // pace steps. Random::Range leaves out its upper bound, hence Count + 1 for the avatar
            // above.
            p.RandomProcessPath(SeasonMaxProgress, i + 1 == levelRacePlayers.size(),
                                processRanges.processRanges);
        }
        p.SetCurrentProgress(0, SeasonMaxProgress);
        // Copies the stored name and progress back into the record's fields, which the getters
        // fall back on. It has to follow the setters above.
        p.LoadInspectorVariable(SeasonMaxProgress);
    }
    // With all progress at 0 this puts the player first and the opponents after in name order.
    SortLevelRacePlayers();
    SaveLevelRaceData();
    engine::Prefs::SetString(StartTimeKey, DateTime::ToRoundTripUtc(UtcNow()));
    // The player's wins count from the start of this race, so the counter goes back to 0 with the
    // new start time.
    Configs::PlayerLevelRaceCount = 0;
    isSeasonTimeOut = false;
    batch.Commit();
}

void LevelRaceManager::SaveLevelRaceData() {
    engine::Prefs::SetString(DataKey, nlohmann::json(LevelRacePlayerListWrapper{levelRacePlayers}).dump());
}

void LevelRaceManager::LoadLevelRaceData() {
    if (engine::Prefs::HasKey(DataKey)) {
        try {
            auto wrapper =
                nlohmann::json::parse(engine::Prefs::GetString(DataKey)).get<LevelRacePlayerListWrapper>();
            // The list is checked before it replaces levelRacePlayers, so a bad one leaves the
            // current records and their ids in place for the new race.
            if (wrapper.Players.empty() || wrapper.Players.size() > static_cast<std::size_t>(kParticipants))
                throw std::runtime_error(std::to_string(wrapper.Players.size()) + " participants");
            levelRacePlayers = std::move(wrapper.Players);
        } catch (const std::exception& e) {
            engine::Log::Format("LevelRaceManager: \"{}\" does not read ({}); a new race starts", DataKey,
                                e.what());
            // The reset must come first: while SeasonKey exists, InitLevelRaceData would make no
            // new race and would load the same unreadable text again. The inner call completes the
            // whole load, hence the return.
            ResetSeason();
            InitLevelRaceData();
            return;
        }
    }
    // Sets currentSeasonDuration, from which UpdateLevelRaceProcess works out the opponents'
    // progress, so it has to run before it.
    CheckEventDuration();
    // With an end stored, the racers keep their last progress and are only put in order.
    if (engine::Prefs::HasKey(EndKey)) {
        isSeasonEnd = true;
        SortLevelRacePlayers();
    } else {
        UpdateLevelRaceProcess();
    }
    CheckCanClaimReward();
}

// Works out the time used and the time left: with a race of 300 seconds, 120 seconds after the
// start leave 180. A missing or unreadable start time counts as 0 elapsed, which gives the full
// race time.
void LevelRaceManager::CheckEventDuration() {
    double elapsed = 0;
    if (engine::Prefs::HasKey(StartTimeKey)) {
        const std::string stored = engine::Prefs::GetString(StartTimeKey);
        if (auto start = DateTime::ParseRoundTripUtc(stored)) {
            elapsed = static_cast<double>(UtcNow() - *start);
        } else {
            engine::Log::Format(
                "LevelRaceManager: \"{}\" holds \"{}\", which is no time; the race clock restarts",
                StartTimeKey, stored);
            engine::Prefs::SetString(StartTimeKey, DateTime::ToRoundTripUtc(UtcNow()));
        }
    }
    currentSeasonDuration = elapsed;
    countSeasonTime = seasonTime - elapsed;
}

void LevelRaceManager::UpdateLevelRaceProcess() {
    for (LevelRacePlayer& p : levelRacePlayers) {
        if (p.IsPlayer)
            p.SetCurrentProgress(Configs::PlayerLevelRaceCount, SeasonMaxProgress);
        else
            p.UpdateCurrentProgress(currentSeasonDuration, SeasonMaxProgress);
    }
    SortLevelRacePlayers();
}

// Higher progress comes first. On a tie the player stands ahead of the opponents, and opponents go
// by name, so equal progress gives the same order on each load.
void LevelRaceManager::SortLevelRacePlayers() {
    std::stable_sort(levelRacePlayers.begin(), levelRacePlayers.end(),
                     [](const LevelRacePlayer& a, const LevelRacePlayer& b) {
                         const int pa = a.CurrentProgress(), pb = b.CurrentProgress();
                         if (pa != pb) return pa > pb;
                         if (a.IsPlayer != b.IsPlayer) return a.IsPlayer;
                         return a.PlayerName() < b.PlayerName();  // byte order: the names are ASCII
                     });
}

// Besides answering, this refreshes isSeasonEnd, which stops the countdown in Update and decides
// what ContinueClick does. A stored end of 1 answers before the finishers are counted.
bool LevelRaceManager::IsSeasonEnd() {
    if (engine::Prefs::GetInt(EndKey, 0) == 1) return true;
    const int finished = static_cast<int>(
        std::count_if(levelRacePlayers.begin(), levelRacePlayers.end(),
                      [this](const LevelRacePlayer& p) { return p.IsComplete(SeasonMaxProgress); }));
    isSeasonEnd = finished >= 3;
    return isSeasonEnd;
}

// A time-up race without three finishers has no prize, so the home flow shows its end once.
void LevelRaceManager::CheckCanClaimReward() {
    // The list must already be sorted, as the first three indexes are taken as the prize places. A
    // player with 10 of 10 at index 2 has a prize once the race has ended, but one at index 3 has
    // none.
    const bool ended = IsSeasonEnd();
    for (std::size_t i = 0; i < levelRacePlayers.size() && i < 3; ++i) {
        const LevelRacePlayer& p = levelRacePlayers[i];
        if (ended && p.IsPlayer && p.CurrentProgress() >= SeasonMaxProgress) IsRewardedAvailable = true;
    }
}

LevelRacePlayer* LevelRaceManager::GetYou() {
    for (LevelRacePlayer& p : levelRacePlayers)
        if (p.IsPlayer) return &p;
    return nullptr;
}

const std::vector<RewardItemData>& LevelRaceManager::PrizesOf(int rank) const {
    static const std::vector<RewardItemData> none;
    switch (rank) {
        case 0:
            return processRanges.rewardItemDataRank1;
        case 1:
            return processRanges.rewardItemDataRank2;
        case 2:
            return processRanges.rewardItemDataRank3;
        default:
            return none;
    }
}

// Forgets the race but not the racers' own keys; InitNewRaceData writes names and progress over
// those. Once SeasonKey is gone, IsRaceStart is false and the next InitLevelRaceData draws a new
// race.
void LevelRaceManager::ResetSeason() {
    for (const char* key : {SeasonKey, EndKey, StartTimeKey, DataKey, ShowAnimEndKey})
        engine::Prefs::DeleteKey(key);
    for (LevelRacePlayer& p : levelRacePlayers) {
        p.currentProgressInspector = 0;
        p.IsPlayer = false;
    }
}

// --- the panel -------------------------------------------------------------------------------------------

void LevelRaceManager::FadePanel(bool in) {
    engine::CanvasGroup* panel = container.Get();
    if (!panel) return;
    if (in) {
        panel->GetGameObject().SetActive(true);
        engine::UiTweens::Fade(*panel, 1, 0.2f);
        return;
    }
    // The panel is switched off only after the fade, and through a Ref, as it may be destroyed
    // before the fade completes.
    engine::Ref<engine::CanvasGroup> ref(panel);
    engine::UiTweens::Fade(*panel, 0, 0.2f).OnComplete([ref] {
        if (ref) ref->GetGameObject().SetActive(false);
    });
}

// Reloads the race first, so the rows show progress as of now. The rows are filled before the fade
// begins, and the cars start last because they run on filled rows.
void LevelRaceManager::Show() {
    InitLevelRaceData();
    ShowLevelRace();
    FadePanel(true);
    isStartCountDown = true;
    ShowRunCarAnim().Forget();
}

void LevelRaceManager::ShowLevelRace() {
    for (std::size_t i = 0; i < levelRacePlayers.size() && i < levelRacePlayerItemViews.size(); ++i)
        if (LevelRacePlayerItemView* row = levelRacePlayerItemViews[i].Get()) {
            const LevelRacePlayer& p = levelRacePlayers[i];
            row->InitLevelRaceItem(p, static_cast<int>(i), SeasonMaxProgress);
            row->SetPlayerTextColor(p.IsPlayer ? playerColor : normalColor);
        }
    if (IsSeasonEnd() || engine::Prefs::GetInt(EndKey, 0) == 1)
        SetEndSeasonState();
    else
        SetTextIntroduce(
            Replaced(TGlobal::GetLocalizedString("Events", "beat_xxx_levels"), SeasonMaxProgress));
}

engine::Task<void> LevelRaceManager::ShowRunCarAnim() {
    // The manager can be destroyed during any wait below, so self is tested after each one before
    // members are touched again.
    engine::Ref<LevelRaceManager> self(this);
    std::vector<engine::Task<void>> cars;
    for (auto& ref : levelRacePlayerItemViews) {
        LevelRacePlayerItemView* row = ref.Get();
        if (!row || !row->GetGameObject().IsActiveSelf()) continue;
        cars.push_back(row->ShowRunCarAnim());
        // Only a row whose car really moves delays the next, so the moving cars set off one after
        // another and standing ones cost no time.
        if (row->IsRuningCar) {
            co_await engine::Delay(150);
            if (!self) co_return;
        }
    }
    for (auto& car : cars) co_await car;
    if (!self) co_return;
    // Saved only after the cars are done: until then LastOpenProgress still gives the progress
    // from the previous opening.
    UpdateLastOpenProcess();
    SetClaimableState();
}

void LevelRaceManager::UpdateLastOpenProcess() {
    for (LevelRacePlayer& p : levelRacePlayers) p.SetLastOpenProgress(p.CurrentProgress());
}

void LevelRaceManager::SetClaimableState() {
    std::string key = "play";
    if (IsSeasonEnd()) {
        // An ended race is left through the continue button, which clears it; closing alone would
        // keep it stored.
        if (engine::GameObject* close = btnClose.Get()) close->SetActive(false);
        for (std::size_t i = 0; i < 3 && i < levelRacePlayers.size() && i < levelRacePlayerItemViews.size();
             ++i) {
            const LevelRacePlayer& p = levelRacePlayers[i];
            if (p.IsPlayer && p.CurrentProgress() >= SeasonMaxProgress)
                if (LevelRacePlayerItemView* row = levelRacePlayerItemViews[i].Get())
                    row->SetClaimableState();
        }
        key = "continue";
    }
    if (engine::Text* text = txtContinue.Get())
        text->SetText(Replaced(TGlobal::GetLocalizedString("Zorv", key), SeasonMaxProgress));
}

void LevelRaceManager::Update() {
    if (!isStartCountDown || isSeasonEnd) return;
    if (countSeasonTime <= 0) {
        if (!isSeasonTimeOut) {
            // Latched so that the end state is applied once and not in each frame after the time
            // is up. ContinueClick also reads it to tell a finished race from a running one.
            isSeasonTimeOut = true;
            SetEndSeasonState();
        }
        return;
    }
    countSeasonTime -= engine::Time::DeltaTime();
    // The text changes once a second; no formatting in the frames between.
    const int second = static_cast<int>(std::ceil(std::max(0.0, countSeasonTime)));
    if (second != shownSecond) {
        shownSecond = second;
        if (engine::Text* text = txtCounDownTime.Get()) text->SetText(DisPlayCountDownTime(countSeasonTime));
    }
}

// Drops the fraction and stops at zero: 3725.9 gives "01:02:05" and a negative time gives
// "00:00:00".
std::string LevelRaceManager::DisPlayCountDownTime(double seconds) {
    const auto whole = std::max<std::int64_t>(0, static_cast<std::int64_t>(seconds));
    return fmt::format("{:02}:{:02}:{:02}", whole / 3600, whole / 60 % 60, whole % 60);
}

void LevelRaceManager::SetTextIntroduce(const std::string& text) {
    if (engine::Text* intro = txtIntroduce.Get()) intro->SetText(text);
}

void LevelRaceManager::SetEndSeasonState() {
    if (engine::Text* text = txtCounDownTime.Get()) {
        text->SetText(TGlobal::GetLocalizedString("Events", "end"));
        text->SetColor(endTextColor);
    }
    // Index 3 is the fourth place, so the rows outside the three prize places turn to the lose
    // look.
    for (std::size_t i = 3; i < levelRacePlayers.size() && i < levelRacePlayerItemViews.size(); ++i)
        if (LevelRacePlayerItemView* row = levelRacePlayerItemViews[i].Get()) row->SetLoseState(disColor);
}

bool LevelRaceManager::CheckSessionCompleted() {
    // The time left is 0 until the race is loaded, so this must be called after Start, or a
    // running race would pass for one that is over.
    if (!IsRaceStart() || (countSeasonTime > 0 && !IsSeasonEnd())) return false;
    if (!CheckNotStartNewSS() || IsRewardedAvailable) {
        Show();
        // Marks the end as shown, so later calls open the panel only while a prize waits.
        if (!CheckNotStartNewSS()) engine::Prefs::SetInt(ShowAnimEndKey, 1);
    }
    return true;
}

bool LevelRaceManager::CheckNotStartNewSS() {
    return engine::Prefs::HasKey(ShowAnimEndKey);
}

void LevelRaceManager::LevelRaceCloseClick() {
    FadePanel(false);
}

void LevelRaceManager::ContinueClick() {
    // In a running race the button starts the next level and keeps the race. In a finished one it
    // clears the race, and the home button is refreshed after that so it checks the cleared state.
    if (!isSeasonTimeOut && !isSeasonEnd) {
        if (playGame) playGame();
        LevelRaceCloseClick();
        return;
    }
    ResetSeason();
    LevelRaceCloseClick();
    RefreshHomeButton();
    if (UiManager* ui = UiManager::instance.Get()) ui->LoadLevelRacePopUpUnlock().Forget();
}

void LevelRaceManager::ShowReward(int rank) {
    RunReward(rank).Forget();
}

// The prize popup comes with the reward popups; until then the prizes are granted at once.
engine::Task<void> LevelRaceManager::RunReward(int rank) {
    engine::Ref<LevelRaceManager> self(this);
    LevelRaceCloseClick();
    {
        // The batch sits in its own scope so that it is finished before the wait below and is not
        // held open across it.
        engine::PrefsBatch batch;
        for (const RewardItemData& prize : PrizesOf(rank)) {
            if (RewardGrant::CanGrant(prize))
                RewardGrant::Grant(prize);
            else
                engine::Log::Format("LevelRaceManager: prize {} cannot be granted here", prize.icon);
        }
        batch.Commit();
    }
    co_await engine::Delay(2200);
    if (!self) co_return;
    FadePanel(true);
    if (engine::GameObject* cont = btnContinue.Get()) cont->SetActive(true);
}
