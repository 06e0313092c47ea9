#pragma once
// Which won levels offer a free gift and which packs a gift may be: the remote "free_gift_data" when it
// arrived and reads well, else the shipped file. Loaded once per run after the remote configuration is in
// (or has been waited for 10 s). One instance (a later one removes its object). Main thread only.
#include <optional>
#include <string>

#include "engine/scene/Ref.h"
#include "engine/task/Task.h"
#include "game/economy/LevelDataFreeGift.h"
#include "game/foundation/DynamicLoading.h"

class FreeGiftManager : public DynamicLoading {
  public:
    static inline engine::Ref<FreeGiftManager> instance;
    static constexpr const char* kAddress = "Assets/ZorvResources/Shop/free_gift.json";

    std::optional<LevelDataFreeGift> freeGiftData;  // none until loaded
    bool takeGiftProcess = false;                   // an offer is open; the road map waits on it

    engine::Task<void> InitData();
    bool IsFreeGiftAvailable(int level) const;
    // A gift drawn uniformly; none without data or with an empty list.
    std::optional<DataFreeGift> GetRandomFreeGift() const;
    // The record of a text, or none (with a log line naming the source) when it does not read or holds a
    // pack of an unknown type or a negative amount.
    static std::optional<LevelDataFreeGift> Parse(const std::string& text, const char* source);

  protected:
    void Awake() override;
    void Start() override;
};
