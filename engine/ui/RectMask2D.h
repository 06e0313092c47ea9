#pragma once
// Clips the UI below it to its rectangle, with no graphic of its own (the usual viewport of a scroll view).
// A component on a UI object.
#include "engine/scene/Component.h"

namespace engine {

class RectMask2D final : public Component {};

}  // namespace engine
