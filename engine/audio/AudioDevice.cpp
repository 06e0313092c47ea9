/*
 * Keeps track of the current device and ties its Update to the frame loop. Constructing a device
 * makes it current at once and gives it the next serial, starting at 1.
 */
#include "engine/audio/AudioDevice.h"

#include <cassert>

#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/SdlMixerAudioDevice.h"
#include "engine/core/Time.h"

namespace engine {

AudioDevice::AudioDevice() : serial(++lastSerial) {
    current = this;
}

AudioDevice::~AudioDevice() {
    // A loop that has gone away took its hooks with it.
    if (attachedLoop && FrameLoop::Current() == attachedLoop) attachedLoop->RemoveHook(hook);
    // A device built later may already have taken over as current, and must stay so.
    if (current == this) current = nullptr;
}

std::unique_ptr<AudioDevice> AudioDevice::Create(bool headless) {
    if (headless) return std::make_unique<NullAudioDevice>();
    return std::make_unique<SdlMixerAudioDevice>();
}

void AudioDevice::AttachTo(FrameLoop& loop) {
    assert(!attachedLoop && "AudioDevice attached twice");
    attachedLoop = &loop;
    // The hook captures this, which is why the destructor has to remove it while the loop still
    // runs.
    hook = loop.AddHook(FramePhase::Input, "audio", [this] { Update(Time::UnscaledDeltaTime()); });
}

}  // namespace engine
