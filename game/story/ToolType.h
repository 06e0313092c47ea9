#pragma once
// Which skeleton of the chapter scene plays a quest's delivery animation.
enum class ToolType { None = 0, Tool = 1, BG = 2 };
