#include "engine/audio/AudioDevice.h"

#include <cassert>
#include <exception>

#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/SdlMixerAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

AudioDevice::AudioDevice() : serial(++lastSerial) {
    current = this;
}

AudioDevice::~AudioDevice() {
    // A loop that has gone away took its hooks with it.
    if (attachedLoop && FrameLoop::Current() == attachedLoop) attachedLoop->RemoveHook(hook);
    if (current == this) current = nullptr;
}

std::unique_ptr<AudioDevice> AudioDevice::Create(bool headless) {
    if (headless) return std::make_unique<NullAudioDevice>();
    try {
        return std::make_unique<SdlMixerAudioDevice>();
    } catch (const std::exception& e) {
        Log::Format("Audio: no sound output ({}); playing silently", e.what());
        return std::make_unique<NullAudioDevice>();
    }
}

void AudioDevice::AttachTo(FrameLoop& loop) {
    assert(!attachedLoop && "AudioDevice attached twice");
    attachedLoop = &loop;
    hook = loop.AddHook(FramePhase::Input, "audio", [this] { Update(Time::UnscaledDeltaTime()); });
}

}  // namespace engine
