#pragma once
// The privacy-options button: hidden unless the consent service says privacy options are required, in
// which case a tap reopens the service's privacy-options form. Sits on the button's own object; decides
// once, when it starts.
#include "engine/events/EventHandle.h"
#include "engine/scene/Component.h"

class ChangeCMPButton : public engine::Component {
  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    void ShowPrivacyOptionsForm();
    engine::EventHandle click;
};
