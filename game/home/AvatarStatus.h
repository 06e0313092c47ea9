#pragma once
// How an avatar cell of the profile editor shows.
enum class AvatarStatus { None = 0, Normal = 1, Selected = 2, Locked = 3, Next = 4 };
