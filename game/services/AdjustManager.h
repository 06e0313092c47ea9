#pragma once
// The attribution starter: starts the attribution service when its object is created, sends the two
// lifecycle events by token and forwards every advert impression's revenue. Independent of consent and
// remote configuration. Its object is kept across scene loads; the first instance keeps `instance`.
// The app token and the event tokens live in the service's settings, never here. Main thread only.
#include <array>
#include <map>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/foundation/EnumNames.h"

enum class AdjustEventName { first_open = 0, session_start = 1 };

constexpr std::array<EnumMember<AdjustEventName>, 2> EnumMembers(AdjustEventName) {
    return {{{"first_open", AdjustEventName::first_open}, {"session_start", AdjustEventName::session_start}}};
}

class AdjustManager : public engine::Component {
  public:
    static inline engine::Ref<AdjustManager> instance;

    // The lifecycle events were sent on an attribution change; memory only.
    bool IsPushFirstOpenEvent = false;

    void InitSdk();
    // An event without a configured token goes out with the empty token.
    void PushEvent(AdjustEventName eventName, const std::map<std::string, std::string>* parameters = nullptr);
    // One ad-revenue record in US dollars.
    void OnImpression(const std::string& network, double event_revenue, const std::string& ad_type,
                      const std::string& placement);

  protected:
    void Awake() override;
    void Start() override;

  private:
    void OnAttributionChanged();
};
