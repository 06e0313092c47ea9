#pragma once
// What a story object stands for: an item the heroine wears (it shows on her skin) or a thing of her
// surroundings that changes its own look.
enum class ObjectType { DressItem = 0, ObjectItem = 1 };
