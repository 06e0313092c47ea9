/*
 * Sets the Screen size once at construction, then on each RenderFrame rebuilds the counts from the
 * lists of enabled mesh renderers and particle systems.
 */
#include "engine/render/NullRenderer.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screen.h"

namespace engine {

NullRenderer::NullRenderer(int width, int height) {
    Screen::SetSize(width, height);
}

void NullRenderer::RenderFrame() {
    stats = {};
    stats.instances = static_cast<int>(MeshRenderer::All().Size());
    for (const ParticleSystem* p : ParticleSystem::All().Items()) stats.particles += p->GetParticleCount();
}

}  // namespace engine
