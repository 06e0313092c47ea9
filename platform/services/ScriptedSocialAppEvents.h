/*
 * Holds both callbacks from Init until the test acts: FinishInit sets the flag and reports the end
 * of the start once, while SetGameShown can report visibility repeatedly.
 */
#pragma once
// Test double of social app events: the test finishes the start and raises visibility changes by hand.
#include <string>
#include <utility>
#include <vector>

#include "platform/services/SocialAppEvents.h"

namespace platform {

class ScriptedSocialAppEvents final : public SocialAppEvents {
  public:
    bool initialized = false;
    int activations = 0;
    std::vector<std::string> appEvents;

    void Init(std::function<void()> onInitDone, std::function<void(bool)> onVisibility) override {
        initDone = std::move(onInitDone);
        visibility = std::move(onVisibility);
    }
    bool IsInitialized() const override { return initialized; }
    void ActivateApp() override { ++activations; }
    void LogAppEvent(std::string_view name) override { appEvents.emplace_back(name); }

    void FinishInit(bool started) {
        // The flag goes first because the callback takes no argument and has to ask IsInitialized
        // for the result; it runs even when started is false.
        initialized = started;
        if (initDone) std::exchange(initDone, nullptr)();
    }
    void SetGameShown(bool shown) {
        if (visibility) visibility(shown);
    }

  private:
    std::function<void()> initDone;
    std::function<void(bool)> visibility;
};

}  // namespace platform
