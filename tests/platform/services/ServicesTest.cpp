/*
 * Starts the simulated services as a whole on a temporary folder, sends one analytics event, ticks
 * one frame and checks what is left once they are gone. The service object registers itself as the
 * current one while it lives, and the event must be readable in the data folder afterwards.
 */
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "engine/core/Clock.h"
#include "platform/services/HeadlessAdPresenter.h"
#include "platform/services/HeadlessModalPresenter.h"
#include "platform/services/Services.h"

namespace platform {
namespace {

TEST(Services, SimulatedBackendsStartFromTheShippedSettingsAndLogIntoTheDataFolder) {
    test::TempFolder data;
    engine::ManualClock clock;
    HeadlessAdPresenter ads(true);
    HeadlessModalPresenter modal(HeadlessModalPresenter::Mode::Accept);
    ServiceSettings settings;
    {
        // The block ends the services' life before the checks below, which need the current
        // pointer cleared and the log file complete.
        Services services(
            Services::Simulated(data.path, ZORV_SOURCE_DIR "/assets", clock, ads, modal, &settings));
        ASSERT_EQ(Services::Current(), &services);
        EXPECT_TRUE(std::filesystem::exists(data.path / "services.json")) << "shipped default copied";
        AnalyticsParameter level{"level", std::int64_t{3}};
        services.GetAnalytics().LogEvent("level_start", std::span<const AnalyticsParameter>(&level, 1));
        services.Tick(1.0 / 60, clock.LocalEpochSeconds());
    }
    EXPECT_EQ(Services::Current(), nullptr);
    EXPECT_NE(data.Read("analytics.jsonl").find("level_start"), std::string::npos);
    // The settings come back through the pointer handed to Simulated; secret values in them show
    // that the shipped file was really loaded.
    EXPECT_FALSE(settings.SecretValues().empty());
}

}  // namespace
}  // namespace platform
