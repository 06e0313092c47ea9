/*
 * Turns an avatar id into SVG text by picking one row of a constant table and joining the
 * fragments the helpers return for it. The helpers choose shapes from the row's kind and extra and
 * fill in its colours, and Svg stacks the results from back to front, so the order of the
 * fragments decides what covers what. All fragments share one 160 x 160 coordinate space with the
 * face centred on x = 80, so moving a shape in one helper can put it out of line with shapes in
 * another.
 */
#include "tools/uiart/AvatarArt.h"

#include <array>
#include <string>

#include <fmt/format.h>

namespace {

// The frog and the owl have branches of their own in Eyes. The cat and the fox share ears and
// eyes, and their shapes differ only by the fox's snout in Mouth.
enum class Kind { Cat, Bear, Bunny, Fox, Frog, Owl };
enum class Extra { None, Cheeks, Freckles, Bow, Glasses };

// The rows of kLooks fill these members by position, and three neighbours have the same type, so
// reordering them would swap colours without a compile error. A row's place in the table is its
// id, so inserting or moving a row changes the face of existing ids.
struct Look {
    Kind kind;
    const char* fur;    // face
    const char* shade;  // rim and ears' outline
    const char* back;   // backdrop disc
    Extra extra;
};

// Kinds cycle with a stride that keeps neighbours apart; colours are picked to stay bright on cream panels.
constexpr std::array<Look, AvatarArt::kCount> kLooks{{
    {Kind::Cat, "#ffb45c", "#c9741f", "#8fd3ff", Extra::Cheeks},
    {Kind::Bear, "#c98b5a", "#8a5530", "#ffd36b", Extra::None},
    {Kind::Bunny, "#f4f0ff", "#b9a8d8", "#ff9cc0", Extra::Bow},
    {Kind::Fox, "#ff8a3d", "#b8531a", "#9be37a", Extra::None},
    {Kind::Frog, "#7fd66a", "#3f9a34", "#ffe27a", Extra::Cheeks},
    {Kind::Owl, "#b49274", "#6f5039", "#a9c8ff", Extra::Glasses},
    {Kind::Cat, "#9aa3b5", "#5e677a", "#ffb8a0", Extra::Bow},
    {Kind::Bear, "#f2f2f2", "#9aa0a8", "#7fd0c0", Extra::Glasses},
    {Kind::Bunny, "#d9b28c", "#9c7450", "#c9b5ff", Extra::Freckles},
    {Kind::Fox, "#f5e1c8", "#b89a76", "#ff9e9e", Extra::Cheeks},
    {Kind::Frog, "#5ec7c0", "#2d8a84", "#ffc56b", Extra::Glasses},
    {Kind::Owl, "#f0c05a", "#a87a1e", "#8fb7ff", Extra::None},
    {Kind::Cat, "#3f3f4f", "#1f1f2a", "#ffe08a", Extra::Cheeks},
    {Kind::Bear, "#e0a24f", "#9c6420", "#ff9ad0", Extra::Freckles},
    {Kind::Bunny, "#ffc7d9", "#d07a98", "#9de0ff", Extra::Glasses},
    {Kind::Fox, "#d9d9e8", "#8c8ca8", "#b5f0a0", Extra::Bow},
    {Kind::Owl, "#c7a0e8", "#7d4fb0", "#ffd98a", Extra::Cheeks},
}};

// Returns shapes that run down into the face's area: Svg draws the face afterwards, and it hides
// their lower ends. The bunny's ears, for example, span y 0 to 60, while the face circle begins
// near y = 42 at their centre line.
std::string Ears(const Look& l) {
    switch (l.kind) {
        case Kind::Cat:
        case Kind::Fox:
            return fmt::format(
                R"svg(<path d="M34 70 L42 22 L74 50 Z M126 70 L118 22 L86 50 Z" fill="{0}" stroke="{1}" stroke-width="6" stroke-linejoin="round"/>)svg"
                R"svg(<path d="M44 56 L47 36 L62 50 Z M116 56 L113 36 L98 50 Z" fill="#ffb3c6"/>)svg",
                l.fur, l.shade);
        // The inner ear is the shade colour at half opacity, so it follows the row's colours,
        // unlike the fixed pink of the cat, fox and bunny.
        case Kind::Bear:
            return fmt::format(
                R"svg(<circle cx="40" cy="46" r="18" fill="{0}" stroke="{1}" stroke-width="6"/><circle cx="120" cy="46" r="18" fill="{0}" stroke="{1}" stroke-width="6"/>)svg"
                R"svg(<circle cx="40" cy="46" r="8" fill="{1}" opacity="0.5"/><circle cx="120" cy="46" r="8" fill="{1}" opacity="0.5"/>)svg",
                l.fur, l.shade);
        case Kind::Bunny:
            return fmt::format(
                R"svg(<ellipse cx="56" cy="30" rx="13" ry="30" fill="{0}" stroke="{1}" stroke-width="6"/><ellipse cx="104" cy="30" rx="13" ry="30" fill="{0}" stroke="{1}" stroke-width="6"/>)svg"
                R"svg(<ellipse cx="56" cy="32" rx="5" ry="20" fill="#ffb3c6"/><ellipse cx="104" cy="32" rx="5" ry="20" fill="#ffb3c6"/>)svg",
                l.fur, l.shade);
        // These bumps share their centres, (54, 52) and (106, 52), with the whites of the frog's
        // eyes in Eyes; move both together.
        case Kind::Frog:
            return fmt::format(
                R"svg(<circle cx="54" cy="52" r="20" fill="{0}" stroke="{1}" stroke-width="6"/><circle cx="106" cy="52" r="20" fill="{0}" stroke="{1}" stroke-width="6"/>)svg",
                l.fur, l.shade);
        // The tufts have no outline and take the shade as their fill, so it is the only argument.
        case Kind::Owl:
            return fmt::format(
                R"svg(<path d="M36 58 L38 30 L62 46 Z M124 58 L122 30 L98 46 Z" fill="{0}"/>)svg", l.shade);
    }
    // The cases above cover each Kind, so this is reached only by a value outside the enumeration.
    return {};
}

// Must be drawn after the face, which would otherwise cover the eyes.
std::string Eyes(const Look& l) {
    // The frog's eyes sit on its bumps, the owl's in big rings; the rest share one pair.
    if (l.kind == Kind::Frog)
        return R"svg(<circle cx="54" cy="52" r="10" fill="#ffffff"/><circle cx="106" cy="52" r="10" fill="#ffffff"/>)svg"
               R"svg(<circle cx="56" cy="54" r="6" fill="#2a2233"/><circle cx="108" cy="54" r="6" fill="#2a2233"/>)svg";
    // The last path is the beak. It is part of the owl's eyes fragment, which is why Mouth returns
    // nothing for an owl.
    if (l.kind == Kind::Owl)
        return R"svg(<circle cx="60" cy="78" r="19" fill="#fff6e0"/><circle cx="100" cy="78" r="19" fill="#fff6e0"/>)svg"
               R"svg(<circle cx="62" cy="80" r="9" fill="#2a2233"/><circle cx="102" cy="80" r="9" fill="#2a2233"/>)svg"
               R"svg(<circle cx="65" cy="76" r="3" fill="#ffffff"/><circle cx="105" cy="76" r="3" fill="#ffffff"/>)svg"
               R"svg(<path d="M74 96 L86 96 L80 108 Z" fill="#ffa42c"/>)svg";
    return R"svg(<ellipse cx="60" cy="82" rx="8" ry="10" fill="#2a2233"/><ellipse cx="100" cy="82" rx="8" ry="10" fill="#2a2233"/>)svg"
           R"svg(<circle cx="63" cy="78" r="3" fill="#ffffff"/><circle cx="103" cy="78" r="3" fill="#ffffff"/>)svg";
}

// Paints the snout first, then the nose and the smile, so that both stay visible on top of the
// pale ellipse.
std::string Mouth(const Look& l) {
    if (l.kind == Kind::Owl) return {};
    std::string snout;
    if (l.kind == Kind::Bear || l.kind == Kind::Fox)
        snout = R"svg(<ellipse cx="80" cy="104" rx="20" ry="14" fill="#fff4e6" opacity="0.9"/>)svg";
    // A frog keeps the nose path but with fill "none", and as the path has no stroke nothing of it
    // shows.
    return snout +
           fmt::format(R"svg(<path d="M74 98 L86 98 L80 105 Z" fill="{}"/>)svg",
                       l.kind == Kind::Frog ? "none" : "#6b3a3a") +
           R"svg(<path d="M68 110 Q80 120 92 110" fill="none" stroke="#6b3a3a" stroke-width="4" stroke-linecap="round"/>)svg";
}

// Drawn last, over the finished face. Cheeks and freckles are mirrored about x = 80, so the x
// values of each pair add up to 160, as in 46 and 114.
std::string ExtraPart(const Look& l) {
    switch (l.extra) {
        case Extra::None:
            return {};
        case Extra::Cheeks:
            return R"svg(<ellipse cx="46" cy="102" rx="9" ry="6" fill="#ff7a9a" opacity="0.6"/><ellipse cx="114" cy="102" rx="9" ry="6" fill="#ff7a9a" opacity="0.6"/>)svg";
        case Extra::Freckles:
            return R"svg(<g fill="#9c5a2c" opacity="0.6"><circle cx="44" cy="98" r="2.5"/><circle cx="51" cy="104" r="2.5"/><circle cx="42" cy="106" r="2.5"/>)svg"
                   R"svg(<circle cx="116" cy="98" r="2.5"/><circle cx="109" cy="104" r="2.5"/><circle cx="118" cy="106" r="2.5"/></g>)svg";
        // The bow sits off centre, over the inner side of the right ear, and needs to be drawn
        // after the ears to cover it.
        case Extra::Bow:
            return R"svg(<path d="M104 40 L126 28 L126 56 Z M104 40 L84 28 L84 56 Z" fill="#ff4f8b" stroke="#c22a63" stroke-width="3" stroke-linejoin="round"/>)svg"
                   R"svg(<circle cx="105" cy="42" r="7" fill="#ff86b0" stroke="#c22a63" stroke-width="3"/>)svg";
        // The lenses follow the shared eye pair at x = 60 and 100. With radius 17 they end at x =
        // 77 and start again at x = 83, which is exactly the span of the bridge.
        case Extra::Glasses:
            return R"svg(<g fill="none" stroke="#3a2f55" stroke-width="5"><circle cx="60" cy="81" r="17"/><circle cx="100" cy="81" r="17"/><path d="M77 81 L83 81"/></g>)svg";
    }
    return {};
}

}  // namespace

std::string AvatarArt::Svg(int id) {
    // Ids start at 1, so id 1 reads row 0 and id 17 the last row. Id 0 wraps to a huge index, and
    // at() throws std::out_of_range for it as for ids above kCount.
    const Look& l = kLooks.at(static_cast<std::size_t>(id - 1));
    // The first circle is the shade colour moved down by 4. Its lower edge is at y = 140, just
    // past the outline's 139, which makes the rim slightly heavier at the bottom.
    const std::string face =
        fmt::format(R"svg(<circle cx="80" cy="86" r="50" fill="{1}" transform="translate(0 4)"/>)svg"
                    R"svg(<circle cx="80" cy="86" r="50" fill="{0}" stroke="{1}" stroke-width="6"/>)svg"
                    R"svg(<ellipse cx="62" cy="56" rx="18" ry="9" fill="#ffffff" opacity="0.35"/>)svg",
                    l.fur, l.shade);
    // The pixel width and height are required: SvgRaster::Render rejects a source without them.
    // The arguments follow the paint order, backdrop first and extra last.
    return fmt::format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"160\" height=\"160\" viewBox=\"0 0 160 160\">\n"
        "  <circle cx=\"80\" cy=\"80\" r=\"78\" fill=\"{0}\"/>\n"
        "  <circle cx=\"80\" cy=\"80\" r=\"72\" fill=\"#ffffff\" opacity=\"0.25\"/>\n"
        "  {1}\n  {2}\n  {3}\n  {4}\n  {5}\n"
        "</svg>\n",
        l.back, Ears(l), face, Eyes(l), Mouth(l), ExtraPart(l));
}
