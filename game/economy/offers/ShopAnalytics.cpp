/*
 * Supplies the two tracking functions that the shop's coin cards reach through static hooks on
 * ShopElementDetails. Both gather their event from the card or coins passed in and from shared
 * state, such as the current story and the reason the shop was opened.
 */
#include "game/economy/offers/ShopAnalytics.h"

#include "engine/scene/SceneManager.h"
#include "game/economy/ShopElementDetails.h"
#include "game/foundation/Configs.h"
#include "game/services/EventData_ShopBuy.h"
#include "game/services/EventData_SourceSink.h"
#include "game/services/LogEventTracking.h"
#include "game/services/detail/CurrentPlay.h"

namespace {

// The same data goes out under whichever event name the caller passes.
void TrackShopBuy(const ShopElementDetails& card, const std::string& eventName) {
    EventData_ShopBuy data;
    data.PackageId = card.id;
    data.Value = card.price;
    data.Currency = "USD";
    data.Level = services_detail::CurrentLevel();
    data.NumLives = services_detail::CurrentLives();
    data.Story = services_detail::CurrentStory();
    data.Action = Configs::actionOpenShop;
    LogEventTracking::TrackEvent_ShopBuy(data, eventName);
}

// At most one event, by the reason the level's purchase screens gave last for opening the shop.
void TrackCoinSource(int coins) {
    EventData_SourceSink data;
    data.Type = "coin";
    data.Amount = coins;
    data.Placement = LogEventTracking::placementOpenShop;
    // The placement decides both whether an event is sent and which fields it carries: a booster
    // purchase adds the story and the booster's name, extra space or time only the story.
    switch (LogEventTracking::placementOpenShop) {
        case TrackingPlacement::home_shop: {
            engine::SceneManager* scenes = engine::SceneManager::Current();
            // The home_shop placement counts only while the Menu scene is active; in another scene
            // nothing is sent.
            if (!scenes || scenes->GetActiveScene().GetName() != "Menu") return;
            break;
        }
        case TrackingPlacement::not_enough_coin_buy_booster_normal:
            data.Story = services_detail::CurrentStory();
            data.Booster = LogEventTracking::boosterName;
            break;
        case TrackingPlacement::not_enough_coin_extra_space_normal:
        case TrackingPlacement::not_enough_coin_extra_time_normal:
            data.Story = services_detail::CurrentStory();
            break;
        default:
            // Any other placement ends here, and the data filled in above is dropped.
            return;
    }
    LogEventTracking::TrackEvent_source(data);
}

}  // namespace

namespace ShopAnalytics {

void Install() {
    ShopElementDetails::trackShopBuy = &TrackShopBuy;
    ShopElementDetails::trackCoinSource = &TrackCoinSource;
}

}  // namespace ShopAnalytics
