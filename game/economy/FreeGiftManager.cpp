/*
 * Loads the free-gift table at start and answers from it whether a level has a gift and which gift
 * to offer. InitData waits for the remote configuration, tries its text and falls back to the
 * shipped file. Parse takes a text whole or not at all, so one bad pack sends the load on to the
 * next source. Until loading ends, or when both sources fail, the queries answer false and none.
 */
#include "game/economy/FreeGiftManager.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "engine/task/Awaitables.h"
#include "game/foundation/FirebaseController.h"
#include "game/foundation/RewardType.h"
#include "game/foundation/TGlobal.h"

void FreeGiftManager::Awake() {
    if (!instance)
        instance = this;
    else if (instance.Get() != this)
        engine::Destroy(GetGameObject());
}

void FreeGiftManager::Start() {
    InitData().Forget();
}

std::optional<LevelDataFreeGift> FreeGiftManager::Parse(const std::string& text, const char* source) {
    try {
        LevelDataFreeGift data = nlohmann::json::parse(text).get<LevelDataFreeGift>();
        for (const DataFreeGift& gift : data.data_free_gift)
            for (const Pack& pack : gift.pack) {
                // Called for the exception it throws on an unknown name; the parsed value is not
                // kept.
                TGlobal::ParseEnum<RewardType>(pack.type);
                if (pack.amount < 0) throw std::invalid_argument("negative amount of " + pack.type);
            }
        return data;
    } catch (const std::exception& e) {
        engine::Log::Format("Free gift: {} is not usable: {}", source, e.what());
        return std::nullopt;
    }
}

engine::Task<void> FreeGiftManager::InitData() {
    engine::Ref<FreeGiftManager> self(this);
    const bool configured = co_await FirebaseController::WaitUntilConfigured();
    if (!self) co_return;
    std::optional<LevelDataFreeGift> data;
    const std::string remote = configured && FirebaseController::instance
                                   ? FirebaseController::instance->freeGiftData
                                   : std::string();
    if (!remote.empty()) data = Parse(remote, "the remote \"free_gift_data\"");
    // Reached when the remote text is absent, empty or rejected by Parse.
    if (!data) {
        std::string text;
        try {
            text = co_await LoadJsonAsync(kAddress);
        } catch (const std::exception& e) {
            // The text stays empty after a failed load, so parsing is skipped and the manager ends
            // up without data.
            engine::Log::Format("Free gift: {}", e.what());
        }
        if (!self) co_return;
        if (!text.empty()) data = Parse(text, kAddress);
    }
    freeGiftData = std::move(data);
}

bool FreeGiftManager::IsFreeGiftAvailable(int level) const {
    if (!freeGiftData) return false;
    const std::vector<int>& levels = freeGiftData->level_free_gift;
    return std::find(levels.begin(), levels.end(), level) != levels.end();
}

std::optional<DataFreeGift> FreeGiftManager::GetRandomFreeGift() const {
    if (!freeGiftData || freeGiftData->data_free_gift.empty()) return std::nullopt;
    const auto& gifts = freeGiftData->data_free_gift;
    // Relies on the integer Range leaving out its upper end: three gifts give index 0, 1 or 2.
    return gifts[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(gifts.size())))];
}
