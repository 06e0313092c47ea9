#pragma once
// Builds the overlay object of ZorvManager: its canvas above the game's UI, the veil, the blocker, the
// splash and the notice popup, all hidden. Static; the loading scene calls it once per run.
class ZorvManager;

class ZorvOverlay {
  public:
    // Sorting order of the overlay's canvas on the effects layer: above the game, below the service
    // overlays (banner, dialogs, adverts).
    static constexpr int sortingOrder = 20000;

    static ZorvManager& Build();
};
