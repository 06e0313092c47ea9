#pragma once
// Keeps a looping sound of a scene (an ambient loop) in step with the player's sound switch and the pause
// signals of the sound service; a loop paused during the freeze booster stays paused until the freeze is
// over. Lives here, not beside the sound service, because it reads the level's freeze flag. A component
// on the object whose audio source loops.
#include "engine/events/EventHandle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class AudioSource;
}

class SfxLoopListener : public engine::Component {
  public:
    engine::Ref<engine::AudioSource> audioSource;  // of its own object, taken when it is created

  protected:
    void Awake() override;
    // Subscribes, then starts the loop unless sound is switched off.
    void OnEnable() override;
    void OnDisable() override;

  private:
    void LoadSound(bool isMute);
    void PauseSound(bool isPause);

    engine::EventHandle muteHandle;
    engine::EventHandle pauseHandle;
};
