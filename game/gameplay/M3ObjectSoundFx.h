#pragma once
// Holds an object's own merge sound; the merge effect plays it. A component on the object template's body.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

class M3ObjectSoundFx : public engine::Component {
  public:
    std::shared_ptr<const engine::AudioClip> audioClip;  // template value; may be empty
};
