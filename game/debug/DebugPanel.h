#pragma once
// Builds the debug tool: an overlay above everything with the floating button, and the panel of commands
// (hidden until the button is tapped) in the game's popup look. Debug builds only.
class DebugTool;

class DebugPanel {
  public:
    // A new DebugTool object kept across scene loads; needs an active scene.
    static DebugTool& Build();
};
