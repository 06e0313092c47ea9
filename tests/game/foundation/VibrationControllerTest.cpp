// The vibration switch and the haptic tap that records whether the device honours it.
#include "game/foundation/VibrationController.h"

#include <gtest/gtest.h>

#include "FoundationFixture.h"
#include "ScriptedServices.h"
#include "engine/prefs/Prefs.h"
#include "game/foundation/Configs.h"
#include "game/foundation/HapticManager.h"

namespace {

// Checks how the vibration switch, the haptic tap and the stored support flag affect one another.
// The scripted phone counts taps and can be told to refuse them, while the results are read back
// from Configs and from Prefs. A tap that works sets the support flag and its key, a refused one
// deletes the key, and a switched-off tap does not reach the phone.
class VibrationControllerTest : public foundation_test::FoundationFixture {
  protected:
    void SetUp() override { Start(TempRoot()); }
    foundation_test::ScriptedServices phone;
};

TEST_F(VibrationControllerTest, FreshInstallVibratesAndShowsNoSwitchUntilATapWorks) {
    // True means that vibration is on: the same call gives false after SetVibrationState(false).
    EXPECT_TRUE(VibrationController::GetOffVibrationState());
    EXPECT_FALSE(Configs::IsSupportHaptic);
    VibrationController::Haptic();
    EXPECT_EQ(phone.haptics->taps, 1);
    EXPECT_TRUE(Configs::IsSupportHaptic);
    EXPECT_EQ(engine::Prefs::GetInt("IsSupportHaptic"), 1);
}

TEST_F(VibrationControllerTest, SwitchedOffNoTapIsTriedAndTheSupportFlagKeepsItsValue) {
    VibrationController::Haptic();
    VibrationController::SetVibrationState(false);
    EXPECT_EQ(engine::Prefs::GetInt("TURN_OFF_VIBRATION"), 1);
    EXPECT_FALSE(VibrationController::GetOffVibrationState());
    // The phone would now refuse, so a tap that slipped past the switch would raise the count to 2
    // or disturb the support flag.
    phone.haptics->performs = false;
    VibrationController::Haptic();
    EXPECT_EQ(phone.haptics->taps, 1);
    EXPECT_TRUE(Configs::IsSupportHaptic);
    VibrationController::SetVibrationState(true);
    // On is stored as a missing key and off as 1, so a fresh install needs no value written to
    // start switched on.
    EXPECT_FALSE(engine::Prefs::HasKey("TURN_OFF_VIBRATION"));
}

TEST_F(VibrationControllerTest, ARefusedTapDeletesTheSupportKey) {
    // The good tap comes first to put the key in place; without it, the key's absence below would
    // prove nothing.
    VibrationController::Haptic();
    phone.haptics->performs = false;
    EXPECT_FALSE(HapticManager::HapticFeedback());
    EXPECT_FALSE(engine::Prefs::HasKey("IsSupportHaptic"));
    phone.services.reset();
    EXPECT_FALSE(HapticManager::HapticFeedback()) << "no services: nothing can tap";
}

TEST_F(VibrationControllerTest, TheFirstControllerStaysTheInstanceBesideLaterOnes) {
    auto& a = engine::GameObject::Create("A").AddComponent<VibrationController>();
    auto& b = engine::GameObject::Create("B").AddComponent<VibrationController>();
    Step();
    EXPECT_EQ(VibrationController::instances.Get(), &a);
    EXPECT_TRUE(b.IsActiveAndEnabled()) << "a later controller stays alive";
}

}  // namespace
