#pragma once
// What the offers tell the home screen that shows their buttons: a starter-pack purchase or close (the
// home screen checks its starter-pack button again), the seventh check-in day claimed (its button goes),
// and a purchase whose rewards the home page shows. The home screen sits above the offers and subscribes
// while it is enabled; with no home screen (the level scene, tests) nobody listens. Ad removal has its own
// event, SubscriptionAssistant::onPurchasedRemoveAdFull. Static for the run; main thread only.
#include "engine/events/Event.h"

struct HomeScreenLink {
    static inline engine::Event<> onStarterPackChanged;
    static inline engine::Event<> onCheckInCompleted;
    // The pager goes back to the home page, without an advert.
    static inline engine::Event<> onShowHomePage;
};
