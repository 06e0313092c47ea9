#pragma once
// The three music loops. Each is eight bars that end where they begin, with tails folded onto the start
// so a looping voice has no seam.
#include "tools/sounds/Track.h"

namespace sounds::music {

Track Home();  // warm and easy: the home screen
Track Wind();  // airy and slow: before a chapter's video
Track Play();  // light and bouncy: a level

}  // namespace sounds::music
