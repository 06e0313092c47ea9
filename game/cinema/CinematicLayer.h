#pragma once
// Builds the home scene's cinematic layer: the full-screen video with its Skip button, the help-her panel
// and the black cover above them all, wired into a new CinematicManager. Drawn above the popups and the
// tutorials, since a cinematic owns the whole screen while it plays.
class CinematicManager;

namespace CinematicLayer {

// The "PopUp" order of the layer: above the tutorial overlays (50).
inline constexpr int kSortingOrder = 60;

// In the current scene; the manager lives on the layer's root.
CinematicManager& Build();

}  // namespace CinematicLayer
