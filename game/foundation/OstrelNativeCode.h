#pragma once
// The game's own native plug-in, reached through the platform's bridge: the user-agent text that the
// settings popup shows beside the version, and a loading indicator. On the desktop the text is empty and
// the indicator does nothing. A component on a scene object; the first one made is the instance.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class OstrelNativeCode : public engine::Component {
  public:
    static inline engine::Ref<OstrelNativeCode> instance;

    // The plug-in's text; empty when it has none, when there are no services or when the call fails.
    std::string getUserAgent();
    std::string GetValue() { return getUserAgent(); }
    // The installed app's facts; empty when there are no services.
    static std::string AppVersion();
    static std::string ApplicationId();
    static std::string StoreHost();
    void ShowLoading();
    void HideLoading();

  protected:
    void Awake() override;
};
