#pragma once
// The 17 player avatars as SVG: round animal faces, each id a fixed mix of kind (cat, bear, bunny, fox,
// frog, owl), fur colour, backdrop colour and a small extra (cheeks, freckles, a bow, glasses), so that no
// two look alike and all share the UI's look. Stateless.
#include <string>

class AvatarArt {
  public:
    static constexpr int kCount = 17;
    // The source of "avatar_<id>.svg", 160x160; ids 1 to kCount.
    static std::string Svg(int id);
};
