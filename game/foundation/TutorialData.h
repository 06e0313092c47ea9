/*
 * Holds one program-wide flag object per listed level tutorial, usable without creating a
 * TutorialData.
 */
#pragma once
// The tutorials of ten levels marked done; each flag holds the integer 1 once done.
#include "game/foundation/PrefProperty.h"

class TutorialData {
  public:
    // The string is the flag's key and is separate from the member name: changing it would make
    // the flag look under another key. Levels are not consecutive; 4 and 6 have no entry.
    static inline PrefFlag IsFinishTutLevel1{"IsFinishTutLevel1"};
    static inline PrefFlag IsFinishTutLevel2{"IsFinishTutLevel2"};
    static inline PrefFlag IsFinishTutLevel3{"IsFinishTutLevel3"};
    static inline PrefFlag IsFinishTutLevel5{"IsFinishTutLevel5"};
    static inline PrefFlag IsFinishTutLevel7{"IsFinishTutLevel7"};
    static inline PrefFlag IsFinishTutLevel9{"IsFinishTutLevel9"};
    static inline PrefFlag IsFinishTutLevel11{"IsFinishTutLevel11"};
    static inline PrefFlag IsFinishTutLevel13{"IsFinishTutLevel13"};
    static inline PrefFlag IsFinishTutLevel17{"IsFinishTutLevel17"};
    static inline PrefFlag IsFinishTutLevel18{"IsFinishTutLevel18"};
};
