#pragma once
// The foundation's runtime plus the UI: the UI system and pointer input of the app (UI before input, as the
// app makes them), a 540x960 screen, an overlay canvas builder, taps by screen point, and an audio device
// that counts the clips it is asked to play.
#include <map>
#include <memory>
#include <string>

#include "FoundationFixture.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Screen.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"

namespace foundation_test {

// Plays through a null device and keeps how often each clip (by name) was started.
class CountingAudioDevice final : public engine::AudioDevice {
  public:
    explicit CountingAudioDevice(engine::NullAudioDevice& inner) : inner(inner) {}

    engine::AudioVoice Play(std::shared_ptr<const engine::AudioClip> clip, bool loop, float volume) override {
        if (clip) ++plays[clip->GetName()];
        return inner.Play(std::move(clip), loop, volume);
    }
    void Stop(engine::AudioVoice v) override { inner.Stop(v); }
    void SetPaused(engine::AudioVoice v, bool paused) override { inner.SetPaused(v, paused); }
    void SetVolume(engine::AudioVoice v, float volume) override { inner.SetVolume(v, volume); }
    bool IsActive(engine::AudioVoice v) const override { return inner.IsActive(v); }
    bool IsPaused(engine::AudioVoice v) const override { return inner.IsPaused(v); }
    double GetPosition(engine::AudioVoice v) const override { return inner.GetPosition(v); }
    int GetVoiceCount() const override { return inner.GetVoiceCount(); }
    void Update(double seconds) override { inner.Update(seconds); }

    int Plays(const std::string& name) const {
        auto it = plays.find(name);
        return it == plays.end() ? 0 : it->second;
    }

  private:
    engine::NullAudioDevice& inner;
    std::map<std::string, int> plays;
};

class FoundationUiFixture : public FoundationFixture {
  protected:
    FoundationUiFixture() {
        engine::Screen::SetSize(540, 960);
        engine::Input::Reset();
        sounds.AttachTo(loop);
    }
    ~FoundationUiFixture() override { engine::Input::Reset(); }

    // An overlay canvas scaled from 1080x1920 (half size on the 540x960 screen), with a raycaster.
    engine::Canvas& MakeCanvas(const std::string& name = "Canvas") {
        engine::GameObject& g = engine::GameObject::Create(name);
        g.AddComponent<engine::RectTransform>();
        g.AddComponent<engine::CanvasScaler>();
        auto& canvas = g.AddComponent<engine::Canvas>();
        g.AddComponent<engine::GraphicRaycaster>();
        return canvas;
    }
    // An image centred on its anchor, canvas units.
    engine::UiImage& MakeImage(const std::string& name, engine::Transform& parent,
                               engine::Vector2 size = {200, 200}, engine::Vector2 anchored = {0, 0}) {
        engine::GameObject& g = engine::GameObject::Create(name, &parent);
        auto& rt = g.AddComponent<engine::RectTransform>();
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(anchored);
        return g.AddComponent<engine::UiImage>();
    }
    engine::EventSystem& MakeEventSystem() {
        return engine::GameObject::Create("EventSystem").AddComponent<engine::EventSystem>();
    }

    // An offset from the canvas centre in canvas units (1080x1920 reference) to a screen point.
    static engine::Vector2 ToScreen(engine::Vector2 canvasPoint) { return canvasPoint * 0.5f + centre; }

    void PointerDown(engine::Vector2 screen) {
        engine::Input::QueuePointerDown(screen);
        Step();
    }
    void PointerUp(engine::Vector2 screen) {
        engine::Input::QueuePointerUp(screen);
        Step();
    }
    // Down in one frame, up (and the click) in the next.
    void Tap(engine::Vector2 screen = centre) {
        PointerDown(screen);
        PointerUp(screen);
    }

    static constexpr engine::Vector2 centre{270, 480};

    engine::UiSystem ui{loop};
    engine::InputSystem input{loop, nullptr};
    engine::NullAudioDevice silent;
    CountingAudioDevice sounds{silent};  // made last, so it is the current device
};

}  // namespace foundation_test
