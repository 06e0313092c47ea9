#pragma once
// Bookkeeping both devices share: one slot per voice, generation-checked handles, play time.
// Private to engine/audio. Sized once; never allocates after construction.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioVoice.h"

namespace engine::detail {

struct VoiceSlot {
    std::uint32_t generation = 0;
    std::shared_ptr<const AudioClip> clip;  // set while the slot holds a sound
    double elapsed = 0;                     // seconds played, real time
    float volume = 1;
    bool loop = false;
    bool paused = false;

    // Seconds into the clip: wraps for a loop, stops at the end otherwise.
    double Position() const {
        if (!clip) return 0;
        const double length = clip->GetDuration();
        if (length <= 0) return 0;
        return loop ? std::fmod(elapsed, length) : std::min(elapsed, length);
    }
};

class VoiceTable {
  public:
    explicit VoiceTable(int count) : slots(static_cast<size_t>(count)) {}

    int Size() const { return static_cast<int>(slots.size()); }
    VoiceSlot& At(int slot) { return slots[static_cast<size_t>(slot)]; }

    // The slot a handle names while it still holds that sound; null for none or a stale handle.
    VoiceSlot* Find(AudioVoice voice) {
        if (voice.IsNone() || voice.index1 > slots.size()) return nullptr;
        VoiceSlot& slot = slots[voice.index1 - 1];
        return slot.clip && slot.generation == voice.generation ? &slot : nullptr;
    }
    const VoiceSlot* Find(AudioVoice voice) const { return const_cast<VoiceTable*>(this)->Find(voice); }

    AudioVoice Claim(int index, std::shared_ptr<const AudioClip> clip, bool loop, float volume) {
        VoiceSlot& slot = At(index);
        slot = VoiceSlot{slot.generation + 1, std::move(clip), 0, volume, loop, false};
        return AudioVoice{static_cast<std::uint32_t>(index + 1), slot.generation};
    }

    // ---- keeping time with nothing mixing, as the null device does
    // The first free slot; a sound that is not a loop and has no length is over at once. None when
    // every slot is busy.
    AudioVoice ClaimSilent(std::shared_ptr<const AudioClip> clip, bool loop, float volume) {
        for (int i = 0; i < Size(); ++i) {
            if (At(i).clip) continue;
            const bool empty = clip->GetDuration() <= 0;
            AudioVoice voice = Claim(i, std::move(clip), loop, std::clamp(volume, 0.0f, 1.0f));
            if (empty && !loop) At(i).clip.reset();
            return voice;
        }
        return {};
    }
    // A voice that is not a loop ends when its clip would have.
    void AdvanceSilent(double seconds) {
        for (VoiceSlot& slot : slots) {
            if (!slot.clip || slot.paused) continue;
            slot.elapsed += seconds;
            if (!slot.loop && slot.elapsed >= slot.clip->GetDuration()) slot.clip.reset();
        }
    }

  private:
    std::vector<VoiceSlot> slots;
};

}  // namespace engine::detail
