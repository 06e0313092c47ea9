#pragma once
// Where a scripted cinematic stands: waiting for its animation's next named event, or running its steps.
enum class IntroState {
    Run = 0,
    Wait = 1,
};
