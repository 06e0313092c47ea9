#pragma once
// Cuts an object's thumbnail into the pieces its break-apart effect throws: the whole object small (the
// head), three middle shards and four splinters, packed into one sprite sheet; and draws the generic sheet
// of sparkles that the default effect and the slots' merge flash use. Pure functions of their inputs (the
// shapes are drawn from a generator seeded by the type name), so a rerun gives the same bytes.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/Image.h"

class PieceSheet {
  public:
    static constexpr int Cell = 64;  // pixels per piece; the sheet is 4 x 2 cells

    struct CellRect {
        int x = 0, y = 0, w = Cell, h = Cell;  // pixels, from the sheet's top-left corner
    };

    engine::Image sheet;
    CellRect head;
    std::vector<CellRect> middles;
    std::vector<CellRect> smalls;

    static PieceSheet Cut(const engine::Image& thumbnail, const std::string& type);
    // Four cells of 64: a soft glow, a four-point sparkle, a ring and a star.
    static engine::Image DefaultSparkles();

    // The piece-data record: the sheet's address and each piece's rectangle.
    nlohmann::ordered_json Describe(const std::string& sheetAddress) const;
};
