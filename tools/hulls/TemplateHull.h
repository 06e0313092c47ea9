#pragma once
// The "hull" line of an object template: the collider points the loader would compute for the file, stored
// in it so that a load takes them as they stand.
#include <string>

#include "engine/assets/AssetBytes.h"

namespace tools {

// The template's text with its "hull" line computed anew from its parts and "collider" (any earlier "hull"
// line replaced), the rest kept byte for byte. Throws engine::AssetException when the template is malformed.
std::string WithComputedHull(const engine::AssetBytes& bytes);

}  // namespace tools
