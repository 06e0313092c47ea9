#pragma once
// How a standard button locks after a click, and the press animation a button is set to (stored, never
// read: every button gets the first preset).
enum class ButtonType { CoolDown = 0, OneTime = 1, Normal = 2 };

enum class ButtonAnimationType { Simple = 0, Simple2 = 1, None = 2 };
