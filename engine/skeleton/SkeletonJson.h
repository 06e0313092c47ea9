#pragma once
// Reads our skeleton format: one JSON document (UTF-8) per skeleton, its atlas image a PNG beside it.
//
//   {
//     "skeleton": "Chest",
//     "atlas": { "image": "Chest.png", "width": 256, "height": 128,
//                "regions": [ { "name": "lid", "x": 0, "y": 0, "w": 120, "h": 40 } ] },   // pixels, top-left
//     "bones": [ { "name": "root" },
//                { "name": "lid", "parent": "root", "x": 0, "y": 40, "rotation": 0, "scaleX": 1, "scaleY": 1
//                } ],
//     "slots": [ { "name": "lid", "bone": "lid", "color": "#ffffffff", "attachment": "lid" } ],  // back to
//     front "skins": [ { "name": "default",
//                  "attachments": [ { "slot": "lid", "name": "lid", "region": "lid", "x": 0, "y": 0,
//                                     "rotation": 0, "scaleX": 1, "scaleY": 1, "width": 120, "height": 40,
//                                     "color": "#ffffff" } ] } ],
//     "events": [ { "name": "blink", "int": 0, "float": 0, "string": "" } ],
//     "animations": [ { "name": "open",
//        "bones": [ { "bone": "lid", "rotate": [ { "time": 0, "value": 0, "curve": "stepped" } ],
//                                    "translate": [ { "time": 0, "x": 0, "y": 0, "curve": [0.25, 0, 0.75, 1]
//                                    } ], "scale": [ { "time": 0, "x": 1, "y": 1 } ] } ],
//        "slots": [ { "slot": "lid", "color": [ { "time": 0, "color": "#ffffff" } ],
//                                    "attachment": [ { "time": 0, "name": "lid" } ] } ],  // null name: none
//        "drawOrder": [ { "time": 0, "order": [ "lid" ] } ],          // every slot once; null order: setup
//        "events": [ { "time": 0.5, "name": "blink" } ] } ]           // int/float/string override defaults
//   }
//
// Units are the skeleton's own (the samples use pixels of the art); y points up; rotations are degrees
// counter-clockwise. Only "skeleton", "bones" and a name per item are required; numbers default to the
// identity, an attachment's size to its region's, "curve" to "linear" ("linear", "stepped" or the four
// numbers of a cubic Bezier from (0,0) to (1,1), x in 0..1). Keys are in time order; an animation lasts
// until its last key. Bones list parents first.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/skeleton/SkeletonData.h"

namespace engine {

// What a malformed skeleton file reports: the file, where in it (line and column for broken JSON, the
// JSON pointer of the value otherwise) and what is wrong.
class SkeletonLoadError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class SkeletonJson {
  public:
    // Parses the document; fileName only names it in errors. Throws SkeletonLoadError, never crashes on
    // bad input. The texture is left null: the caller loads the atlas image.
    static std::shared_ptr<SkeletonData> Read(std::string_view text, const std::string& fileName);
    // True for a name that may sit beside the skeleton file: no folder part, no "..", letters, digits and
    // "_-. " only. The atlas image must have one, so a file cannot point the loader elsewhere.
    static bool IsPlainFileName(std::string_view name);
};

}  // namespace engine
