/*
 * Holds one rig as JSON text and a helper that parses it, so that loading, posing, drawing and
 * component tests all work from the same numbers. Tests that need the raw text take RigJson; the
 * others call LoadRig and hand the shared data to a Skeleton or a component. Expected values in
 * those tests are worked out by hand from the keys and sizes here, so a change to either must be
 * carried into them.
 */
#pragma once
// A small rig for the skeleton tests: root -> arm (10 right) -> hand (10 right), three slots, a default skin
// and two outfit skins, and animations with every curve kind and a looping event.
#include <memory>

#include "engine/skeleton/SkeletonJson.h"

namespace engine::test {

// Array order matters: slots are addressed by index (body 0, hat 1, scarf 2) and draw in that
// order until a drawOrder key changes it. The hat and scarf attachments give no size and rely on
// their 32x16 regions. The blink key leaves out its int and so takes the event's 7. Every key of
// "raise" is at time 0, so applying it there shows its whole pose.
inline constexpr const char* RigJson = R"({
  "skeleton": "rig",
  "atlas": { "image": "rig.png", "width": 64, "height": 32,
             "regions": [ { "name": "body", "x": 0, "y": 0, "w": 32, "h": 32 },
                          { "name": "hat", "x": 32, "y": 0, "w": 32, "h": 16 },
                          { "name": "scarf", "x": 32, "y": 16, "w": 32, "h": 16 } ] },
  "bones": [ { "name": "root" },
             { "name": "arm", "parent": "root", "x": 10 },
             { "name": "hand", "parent": "arm", "x": 10 } ],
  "slots": [ { "name": "body", "bone": "root", "attachment": "body" },
             { "name": "hat", "bone": "hand", "attachment": "hat" },
             { "name": "scarf", "bone": "arm", "attachment": "scarf" } ],
  "skins": [ { "name": "default", "attachments": [ { "slot": "body", "name": "body", "width": 20, "height": 20 } ] },
             { "name": "red", "attachments": [ { "slot": "hat", "name": "hat" } ] },
             { "name": "blue", "attachments": [ { "slot": "scarf", "name": "scarf", "color": "#0000ff" } ] } ],
  "events": [ { "name": "blink", "int": 7 } ],
  "animations": [
    { "name": "swing",
      "bones": [ { "bone": "arm", "rotate": [ { "time": 0, "value": 0 },
                                              { "time": 1, "value": 90, "curve": "stepped" },
                                              { "time": 2, "value": 0, "curve": [0.3333333, 0, 0.6666667, 1] },
                                              { "time": 3, "value": 90 } ] },
                 { "bone": "root", "translate": [ { "time": 0, "x": 0, "y": 0 }, { "time": 3, "x": 30, "y": 0 } ] } ] },
    { "name": "pulse",
      "bones": [ { "bone": "root", "scale": [ { "time": 0, "x": 1, "y": 1 }, { "time": 1, "x": 2, "y": 1 } ] } ],
      "events": [ { "time": 0.5, "name": "blink" } ] },
    { "name": "raise",
      "bones": [ { "bone": "arm", "rotate": [ { "time": 0, "value": 90 } ] } ],
      "slots": [ { "slot": "hat", "attachment": [ { "time": 0, "name": null } ],
                   "color": [ { "time": 0, "color": "#ff000080" } ] } ],
      "drawOrder": [ { "time": 0, "order": [ "scarf", "hat", "body" ] } ] }
  ]
})";

// No file is opened; "rig.json" is only the name that load errors would carry.
inline std::shared_ptr<SkeletonData> LoadRig() {
    return SkeletonJson::Read(RigJson, "rig.json");
}

}  // namespace engine::test
