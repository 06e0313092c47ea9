#pragma once
// The render tests' fixture: the real app in a window on a private virtual display, 1/60 s frames, its
// data in a temporary folder; skipped where Xvfb is missing.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/App.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "tests/engine/render/XvfbDisplay.h"
#include "tests/support/TempDir.h"

class WindowedAppTest : public ::testing::Test {
  protected:
    explicit WindowedAppTest(const std::string& dataName) : data(dataName) {}
    // Callers return when the test was skipped or failed here (IsSkipped() || HasFatalFailure()).
    void Open(app::AppOptions o) {
        if (!display.IsReady()) GTEST_SKIP() << "Xvfb is not installed";
        engine::Log::SetQuiet(true);
        o.fixedDt = 1.0 / 60.0;
        o.dataDir = data.Path().string();
        game = std::make_unique<app::App>(o);
        ASSERT_NE(game->GetRenderer(), nullptr);
        engine::Input::Reset();
    }
    bool Opened() const { return !IsSkipped() && !HasFatalFailure(); }
    void TearDown() override {
        game.reset();
        engine::Log::SetQuiet(false);
    }

    engine::test::XvfbDisplay display;
    const engine::TempDir data;
    std::unique_ptr<app::App> game;
};
