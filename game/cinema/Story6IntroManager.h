#pragma once
// The lighthouse chapter's intro cinematic: the keepers' skeleton animation drives a script of camera
// moves, the two characters' speech lines and the narration, ending on a cover fade. The root component of
// the "Intro_Chapter_6" template; it lives from the cinematic check to its own release.
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "game/cinema/ScriptedCinematic.h"

namespace engine {
class AudioClip;
}

class Story6IntroManager final : public ScriptedCinematic {
  public:
    static constexpr std::array<std::string_view, 6> kEvents = {"camera_zoom", "talk_mr_Q_1", "talk_ms_Q",
                                                                "talk_mr_Q_2", "intro_1_end", "finish"};
    static constexpr const char* kAnimation = "intro1";
    static constexpr const char* kSound = "Assets/ZorvResources/Sounds/SFX/sfx_loading_transition.wav";

    engine::Ref<engine::Text> txtintro;
    engine::Ref<engine::WorldText> txt_boy_chat, txt_girl_chat;
    std::shared_ptr<const engine::AudioClip> audioClip;
    std::string str_1, str_1_1, str_2, str_2_1;

    engine::Task<void> SHOW_INTRODUCE(std::function<void()> onDone) override;
    // Stops the effect sound, then skips as every skeleton cinematic does.
    void SkipClick() override;
    std::span<const std::string_view> EventNames() const override { return kEvents; }

  protected:
    void Start() override;

  private:
    engine::Task<void> LoadSound();
    engine::Task<void> Script();
};
