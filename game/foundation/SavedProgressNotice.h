#pragma once
// Tells the player, once a run, that this run's progress cannot be kept: the data folder took no writes,
// so the saved game was opened read-only or not at all. Shown through the overlay's notice popup. Static.
class SavedProgressNotice {
  public:
    // True when this run's writes do not reach the disk.
    static bool IsProgressLost();
    // Shows the notice when progress is lost and it has not been shown this run; true when it showed.
    static bool ShowOnceIfLost();

  private:
    static inline bool shown = false;
};
