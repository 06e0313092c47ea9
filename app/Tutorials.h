#pragma once
// The tutorial overlays' templates, and the lines from the screens they teach on to them: the home screen
// and play sit below the tutorials and reach them only through these hooks.
namespace app {

void RegisterTutorials();

}  // namespace app
