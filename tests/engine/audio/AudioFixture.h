#pragma once
// A scene on a manual clock at 60 frames a second with an audio device attached; one speaker object.
#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/core/Clock.h"
#include "engine/core/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace engine::testing {

template <typename Device>
struct AudioFixture {
    template <typename... Args>
    explicit AudioFixture(Args&&... args) : device(std::forward<Args>(args)...) {
        device.AttachTo(loop);
    }

    void RunSeconds(double seconds) {
        for (int i = 0, frames = static_cast<int>(seconds * 60 + 0.5); i < frames; ++i) loop.RunFrame();
    }

    ManualClock clock{1.0 / 60.0};
    FrameLoop loop{clock};
    SceneManager scenes{loop};
    Device device;
    GameObject& speaker = GameObject::Create("speaker");
    AudioSource& source = speaker.AddComponent<AudioSource>();
};

}  // namespace engine::testing
