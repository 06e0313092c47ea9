#pragma once
// The managers that live for the whole run, each on its own object kept across scene loads: the overlay,
// remote configuration and start-up data, sound, language, device tier, dates, haptics, popups, consent,
// adverts, attribution, analytics, notifications, the native bridge, store, lives, gifts and boosters. The
// loading scene builds them; a scene started directly from the command line builds them too, so every scene
// finds the same services. Static.
namespace app {

class LongLivedManagers {
  public:
    // Builds each manager whose instance is not alive yet, and hooks the managers of the upper subsystems
    // into the foundation's start-up.
    static void Build();
};

}  // namespace app
