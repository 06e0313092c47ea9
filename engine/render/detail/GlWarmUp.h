#pragma once
// A software rasteriser builds machine code for each program the first time it draws with a pipeline state
// (target format and sampling, blending, depth and stencil, each bound texture's kind), and every blit is
// such a draw: a frame that does many things for the first time costs hundreds of milliseconds. The warm-up
// draws once with every program in the states the passes use, into small targets of the scene's formats,
// and runs each kind of blit, so that cost lands behind a frame that is already on screen. Nothing it draws
// reaches the picture.
#include <memory>
#include <vector>

#include "engine/render/GlRenderer.h"

namespace engine::detail {

// Small textures of each kind the game's textures come in: mipmapped sprites, bilinear art (both sRGB, of
// power-of-two size or not) and linear data such as glyph atlases.
std::vector<std::shared_ptr<Texture>> WarmUpTextures();

// Draws into small targets of its own (and one pixel of the window's back buffer, which the next frame
// covers) and leaves the default framebuffer bound; `overlay` may be empty.
void WarmUp(GlRenderer::State& s, const GlRenderer::OverlayWarmUp& overlay);

}  // namespace engine::detail
