#pragma once
// The speech bubble above the heroine: the level at which the next item comes, or that new chapters are
// coming. It pops for a few seconds at one of her talk moments, at most once per re-arm tick. A component
// of the chapter scene; the first one keeps the static instance.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/events/Event.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/WorldText.h"

// Where the bubble sits from a level on.
struct LevelPos {
    int level = 0;
    engine::Vector2 pos;
};

class TalkingController : public engine::Component {
  public:
    static inline engine::Ref<TalkingController> instance;
    static constexpr float kShownScale = 0.5f;

    engine::Ref<engine::WorldText> txtLevel;
    bool canShowTalk = false;  // consumed by each pop
    std::vector<LevelPos> levelPos;
    int m_level = 0;
    float time = 20;  // seconds between re-arm ticks, scaled

    // level > 0: "new item at level"; otherwise the coming-soon text while new chapters are awaited, else
    // nothing.
    void SetRequieLevel(int level);
    // Pops for 3 s; nothing without a text.
    void ShowRequieLevel();
    // A talk moment of the heroine: pops when the home screen allows it and the bubble is armed.
    void CheckShowRequieLevel();
    void ChangeLanguage();

  protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void PlaceForLevel();
    engine::EventHandle languageHandle;
};
