#pragma once
// Renders the UI art's SVG sources to RGBA8 pictures at their own width and height (librsvg on a cairo
// image surface), and lays many pictures out as one contact sheet. Stateless; any thread.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Image.h"

class SvgRaster {
  public:
    // Straight (not premultiplied) alpha, rows top first. Empty with error set when the file does not parse.
    static std::optional<engine::Image> Render(const std::filesystem::path& svg, std::string& error);
    // The pictures in rows of `columns` cells of `cell` pixels on a light checker, each centred in its cell.
    static engine::Image ContactSheet(const std::vector<engine::Image>& pictures, int columns, int cell);
};
