#pragma once
// The pages of the home scene; only the first three are in the game.
enum class PageType { SHOP = 0, STORIES = 1, HOME = 2, TEAM = 3, RANK = 4 };
