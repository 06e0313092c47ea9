/*
 * Runs the daily check-in popup and keeps its rules in preferences. Start loads the reward list if
 * it is not there yet, and InitData then hands each cell its day. A tapped cell stores its claim
 * through ClaimDay and then reports back through onClaimed; OnDayClaimed plays the animation,
 * flies the coins for gold and closes the popup through HidePoup. The day keys and the stored date
 * are the state shared by the cells and the static rules, so the payment is settled before any
 * animation begins.
 */
#include "game/economy/popups/DailyRewardController.h"

#include <algorithm>
#include <charconv>
#include <exception>

#include "engine/assets/AssetSystem.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/task/Awaitables.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/economy/FlyCoin.h"
#include "game/economy/HeaderUIManager.h"
#include "game/economy/popups/DailyRewardElement.h"
#include "game/events/RewardGrant.h"
#include "game/foundation/DynamicLoading.h"
#include "game/foundation/PopUpAnimation.h"
#include "game/foundation/PopUpShell.h"
#include "game/foundation/TGlobal.h"
#include "game/foundation/UiSprites.h"
#include "game/services/EventData_AdInteraction.h"
#include "game/services/EventData_SourceSink.h"
#include "game/services/IronSourceController.h"
#include "game/services/LogEventTracking.h"

namespace {
constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kJanuary2020 = 1577836800;

// Rounds an epoch time down to a multiple of 86400 seconds. One hour into a day, 1577840400 gives
// 18262 whole days and so 1577836800.
std::int64_t Midnight(std::int64_t epoch) {
    std::int64_t days = epoch / kDay;
    // Integer division truncates toward zero, so negative times need one step down: -1 gives 0
    // days at first, then -1, and the result is -86400.
    if (epoch % kDay < 0) --days;
    return days * kDay;
}

std::int64_t StoredDate() {
    const std::string text = engine::Prefs::GetString(DailyRewardController::kDateKey);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole string must be a number. "1577836800x" parses up to the x, so end stops short of
    // the text's end and the fallback date is used, which leaves the next claim open.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return kJanuary2020;
    return value;
}
}  // namespace

void DailyRewardController::Awake() {
    // The first popup takes the shared slot, and a second one removes its own game object.
    if (!instance)
        instance = this;
    else if (instance.Get() != this)
        engine::Destroy(GetGameObject());
}

void DailyRewardController::Start() {
    if (auto* canvas = GetComponent<engine::Canvas>()) {
        canvas->SetSortingLayerName("UI");
        canvas->SetSortingOrder(10);  // above the header bar
    }
    LoadAndInit().Forget();
}

engine::Task<void> DailyRewardController::LoadAndInit() {
    engine::Ref<DailyRewardController> self(this);
    // A list that is already filled is used as it is, without loading.
    if (dailyCheckData.data.empty()) {
        try {
            std::string text = co_await DynamicLoading::LoadJsonAsync(DailyRewardData::kAddress);
            // The popup can be closed while the file loads, so members are touched only after this
            // test.
            if (!self) co_return;
            // The assignment happens only after parsing has succeeded, so a broken file leaves the
            // list empty.
            dailyCheckData = nlohmann::json::parse(text).get<DailyRewardData>();
        } catch (const std::exception& e) {
            engine::Log::Format("Check-in: no rewards to show: {}", e.what());
        }
    }
    // This also runs after a failed load. With an empty list InitData sets up no cell, and the
    // cells keep their Pending default, which ignores taps.
    if (self) self->InitData();
}

void DailyRewardController::InitData() {
    dayReceived = GetDayReceived(static_cast<int>(dailyCheckData.data.size()));
    // The shorter of the two lists sets the limit. With seven cells and five rewards, only the
    // first five cells are set up. Index i holds day i + 1.
    const std::size_t cells = std::min(dailyRewardElements.size(), dailyCheckData.data.size());
    for (std::size_t i = 0; i < cells; ++i)
        if (DailyRewardElement* cell = dailyRewardElements[i].Get())
            cell->InitDay(dailyCheckData.data[i], static_cast<int>(i) + 1);
}

void DailyRewardController::HidePoup() {
    engine::Ref<DailyRewardController> self(this);
    // Shared by both paths, so the popup closes the same way with or without an advert. The Ref
    // covers a popup that disappears while the advert is on screen.
    auto close = [self] {
        if (self)
            if (PopUpAnimation* animation = self->popUp.Get()) animation->ClosePopUp(true);
    };
    IronSourceController* ads = IronSourceController::instance.Get();
    if (!ads) {
        close();
        return;
    }
    EventData_AdInteraction record;
    record.Placement = TrackingPlacement::daily_gift_close;
    record.Ad_format = ad_format::Interstitial;
    ads->ShowAdsFull(record, close);
}

// Runs after the claim is stored and changes nothing about the payment. It works across several
// waits, so it keeps Refs to the popup and the cell and copies the reward and the day before the
// first one.
engine::Task<void> DailyRewardController::OnDayClaimed(DailyRewardElement& cell) {
    engine::Ref<DailyRewardController> self(this);
    engine::Ref<DailyRewardElement> claimed(cell);
    const RewardItemData reward = cell.rewardItemData;
    const int day = cell.day;
    engine::Task<void> animation = cell.PlayClaimAnimation();
    co_await animation;
    // The cell is needed as well as the popup, because the coin flight starts from its transform.
    if (!self || !claimed) co_return;
    if (reward.str_reward_type() == "Gold") {
        EventData_SourceSink source;
        source.Type = "coin";
        source.Amount = reward.count;
        source.Placement = TrackingPlacement::daily_gift;
        LogEventTracking::TrackEvent_source(source);
    }
    HeaderUIManager* header = HeaderUIManager::Instance();
    if (header) header->HightLightShop();
    // The reward is already paid with the claim; the flight only shows where it went.
    if (header && header->flyCoin && reward.str_reward_type() == "Gold") {
        FlyCoin& fly = *header->flyCoin;
        engine::Task<void> flight =
            fly.FlyToTarget(claimed->GetTransform(), fly.GetTransform(), reward.count, 0.8f);
        co_await flight;
    } else {
        // With no coins to fly, a pause of 0.6 seconds leaves the claimed look visible before the
        // popup closes.
        co_await engine::Delay(600);
    }
    if (!self) co_return;
    // Days are claimed in order, so the day just claimed equals the number of claimed days: after
    // day 3 both are 3.
    self->dayReceived = day;
    // The header is looked up again because it may have gone during the wait.
    if (HeaderUIManager* still = HeaderUIManager::Instance()) still->UnHightLightShop();
    self->HidePoup();
}

// Counts stored day keys and does not look for an unbroken run: keys for days 1 and 3 give 2.
int DailyRewardController::GetDayReceived(int days) {
    int claimed = 0;
    for (int n = 1; n <= days; ++n) claimed += IsDayClaimed(n) ? 1 : 0;
    return claimed;
}

bool DailyRewardController::IsDayClaimed(int day) {
    // The key's presence is what counts; its value is not read.
    return engine::Prefs::HasKey(DayKey(day));
}

bool DailyRewardController::IsNewDayToReward() {
    // The comparison is strict. After a claim the stored date equals today's midnight, so the
    // answer is false until the next day, when midnight is 86400 larger. A clock set back gives
    // false too.
    return Midnight(TGlobal::GetUnixTime()) > StoredDate();
}

void DailyRewardController::SetIsReward() {
    engine::Prefs::SetString(kDateKey, std::to_string(Midnight(TGlobal::GetUnixTime())));
}

// Checks only whether the reward can be granted. That the day is open must be settled by the
// caller, as ClickThis does through the cell's status.
bool DailyRewardController::ClaimDay(int day, const RewardItemData& reward) {
    // Tested before anything is written, so a reward that cannot be paid does not use up the day.
    if (!RewardGrant::CanGrant(reward)) {
        engine::Log::Format("Check-in: day {} cannot pay a reward of type \"{}\"; nothing claimed", day,
                            reward.str_reward_type());
        return false;
    }
    // Opened before the first write, so that the day key, the reward and the date are committed
    // together below.
    engine::PrefsBatch batch;
    engine::Prefs::SetInt(DayKey(day), 1);
    RewardGrant::Grant(reward);
    SetIsReward();
    if (batch.Commit()) return true;
    engine::Log::Format("Check-in: the claim of day {} was not saved", day);
    return false;
}

// --- the template ------------------------------------------------------------------------------------------

namespace {

DailyRewardElement& BuildCell(engine::Transform& parent, int day, engine::Vector2 position,
                              engine::Vector2 size) {
    engine::RectTransform& rect = PopUpShell::Rect("Day" + std::to_string(day), parent, position, size);
    engine::Transform& t = rect.GetTransform();
    engine::GameObject& g = rect.GetGameObject();
    // The cell stays inactive while its parts are put together and is switched on at the end, when
    // the references and the click handler are in place.
    g.SetActive(false);
    auto& cell = g.AddComponent<DailyRewardElement>();
    // The highlight is 36 units larger than the cell in both directions, so it reaches 18 units
    // past each edge: 276 by 326 for a cell of 240 by 290.
    engine::UiImage& glow =
        PopUpShell::Image("CurrentDay", t, UiSprites::PanelInner, {0, 0}, size + engine::Vector2{36, 36});
    glow.SetColor(engine::Color{1.0f, 0.85f, 0.25f});
    cell.currentDay = glow.GetGameObject();
    engine::UiImage& bg = PopUpShell::Image("Bg", t, UiSprites::PanelInner, {0, 0}, size);
    cell.txtDay = PopUpShell::Label("TxtDay", t, "", {0, size.y / 2 - 38}, {size.x - 20, 60}, 40);
    cell.imgIcon = PopUpShell::Image("Icon", t, UiSprites::Coin, {0, -4}, {110, 110});
    cell.txtCount = PopUpShell::Label("TxtCount", t, "", {0, -size.y / 2 + 38}, {size.x - 20, 60}, 42);
    engine::UiImage& fill = PopUpShell::Image("Rewarded", t, UiSprites::PanelInner, {0, 0}, size);
    fill.SetColor(engine::Color{0.35f, 0.22f, 0.55f, 0.55f});
    // A filled image can be drawn in part, which lets PlayClaimAnimation raise it from 0 to 1
    // along the vertical.
    fill.SetType(engine::ImageType::Filled);
    fill.SetFillMethod(engine::FillMethod::Vertical);
    fill.GetGameObject().SetActive(false);
    cell.rewarded = fill;
    engine::UiImage& tick = PopUpShell::Image("Tick", t, UiSprites::Tick, {0, 0}, {120, 120});
    tick.GetGameObject().SetActive(false);
    cell.tick = tick.GetGameObject();
    auto& button = g.AddComponent<engine::Button>();
    button.SetTargetGraphic(&bg);
    engine::Ref<DailyRewardElement> self(cell);
    (void)button.OnClick().Add([self] {
        if (self) self->ClickThis();
    });
    g.SetActive(true);
    return cell;
}

}  // namespace

void DailyRewardController::RegisterPrefab() {
    engine::AssetSystem* assets = engine::AssetSystem::Current();
    if (!assets) return;
    assets->Catalog().RegisterPrefab(kAddress, [] {
        PopUpShell shell = PopUpShell::Build(
            "DailyCheckin", TGlobal::GetLocalizedString("Zorv", "daily_checkin"), {900, 1240});
        engine::GameObject& root = *shell.root;
        auto& controller = root.AddComponent<DailyRewardController>();
        controller.popUp = *shell.animation;
        engine::Transform& body = shell.body->GetTransform();
        const engine::Vector2 cellSize{240, 290};
        for (int day = 1; day <= 6; ++day) {
            // Days 1 to 6 form two rows of three. Day 5 gives column 1 and row 1, so it sits at x
            // 0 and y 10; day 1 sits at -270 and 330.
            const int column = (day - 1) % 3;
            const int row = (day - 1) / 3;
            DailyRewardElement& cell =
                BuildCell(body, day, {(column - 1) * 270.0f, 330 - row * 320.0f}, cellSize);
            controller.dailyRewardElements.push_back(cell);
        }
        // Day 7 gets a row of its own, 780 wide like the three columns above it (2 * 270 + 240).
        // It is added last because InitData matches cells to rewards by index.
        controller.dailyRewardElements.push_back(BuildCell(body, 7, {0, -330}, {780, 260}));
        engine::Ref<DailyRewardController> self(controller);
        for (auto& cell : controller.dailyRewardElements)
            cell->onClaimed = [self](DailyRewardElement& claimed) {
                if (self) self->OnDayClaimed(claimed).Forget();
            };
        (void)shell.close->OnClick().Add([self] {
            if (self) self->HidePoup();
        });
        return std::move(shell.root);
    });
}
