#pragma once
// The lighthouse chapter's outro cinematic: the lamp lit, one speech line, and a cover fade out of the
// scene. The root component of the "Outro_Chapter_6" template; it keeps the base skip.
#include <array>
#include <string_view>

#include "game/cinema/ScriptedCinematic.h"

class Story6OutroManager final : public ScriptedCinematic {
  public:
    static constexpr std::array<std::string_view, 2> kEvents = {"outtro_talk", "outtro_finish"};
    static constexpr const char* kAnimation = "outtro";

    engine::Ref<engine::WorldText> txt_boy_chat;

    engine::Task<void> SHOW_INTRODUCE(std::function<void()> onDone) override;
    std::span<const std::string_view> EventNames() const override { return kEvents; }

  private:
    engine::Task<void> Script();
};
