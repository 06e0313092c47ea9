/*
 * Builds the state that the service tests compare against and turns recorded events into text.
 * SetUp starts the runtime, adds the managers, sets the level index and play id, and only then has
 * the story manager choose a chapter; a derived fixture that overrides SetUp must call it before
 * adding its own component. Events() refers to the double's live list, so later sends show up in
 * it. TearDown clears static flags that would carry over into the next test.
 */
#pragma once
// A headless runtime with every phone service a scripted double, the lives and story managers the records
// read, and analytics open. Steps frames of 1/60 s.
#include <string>
#include <variant>
#include <vector>

#include "../foundation/FoundationFixture.h"
#include "../foundation/ScriptedServices.h"
#include "engine/core/Time.h"
#include "game/economy/LifeManager.h"
#include "game/foundation/Configs.h"
#include "game/foundation/FirebaseController.h"
#include "game/story/StoriesManager.h"

namespace services_test {

// "name=value " per parameter: texts quoted, integers bare, doubles with a trailing d.
inline std::string Describe(const std::vector<platform::AnalyticsParameter>& ps) {
    std::string out;
    for (const auto& p : ps) {
        out += p.name + "=";
        // A variant holds one alternative at a time, so at most one of these three branches adds a
        // value.
        if (auto* s = std::get_if<std::string>(&p.value)) out += "'" + *s + "'";
        if (auto* i = std::get_if<std::int64_t>(&p.value)) out += std::to_string(*i);
        if (auto* d = std::get_if<double>(&p.value)) out += fmt::format("{}d", *d);
        out += " ";
    }
    return out;
}

class ServicesFixture : public foundation_test::FoundationFixture {
  protected:
    void SetUp() override {
        Start(TempRoot());
        auto& root = engine::GameObject::Create("Managers");
        root.AddComponent<LifeManager>().currentEnergy = 4;
        auto& story = root.AddComponent<StoriesManager>();
        // The manager loads chapters of its own when added, so they are removed to leave just
        // these two.
        story.chapters.clear();
        story.chapters.push_back(
            {Chapter{.id = "1", .chapter_name = "Seaside", .levelStart = 1, .levelEnd = 20}});
        story.chapters.push_back(
            {Chapter{.id = "2", .chapter_name = "Garden", .levelStart = 21, .levelEnd = 40}});
        // Set before InitChapters, which chooses by it: index 24 means level 25, inside 21 to 40,
        // so Garden becomes the current story.
        Configs::LevelIndex = 24;
        Configs::CurrentGamePlayId = "lv25_0a1b2c3d";
        story.InitChapters().Forget();
        FirebaseController::isFirebaseInitialized = true;
    }
    void TearDown() override {
        FirebaseController::isFirebaseInitialized = false;
        Configs::CurrentGamePlayId.clear();
        Configs::isCMPDone = false;
        Configs::isRemoveAdsFull = false;
        engine::Time::SetTimeScale(1);
    }
    const std::vector<platform::ScriptedAnalytics::Event>& Events() { return phone.analytics->events; }
    std::vector<std::string> EventNames() {
        std::vector<std::string> names;
        for (const auto& e : Events()) names.push_back(e.name);
        return names;
    }
    // Adding 0.5 rounds to the nearest frame: 0.33 s is 19.8 frames and steps 20, where plain
    // truncation would step 19.
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60 + 0.5)); }

    foundation_test::ScriptedServices phone;
};

}  // namespace services_test
