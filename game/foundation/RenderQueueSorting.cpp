/*
 * Looks up the mesh renderer once at start, so a later change to renderQueue is not applied;
 * without a renderer it only logs.
 */
#include "game/foundation/RenderQueueSorting.h"

#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"

void RenderQueueSorting::Start() {
    auto* renderer = GetComponent<engine::MeshRenderer>();
    if (!renderer) {
        engine::Log::Format("RenderQueueSorting on {}: no renderer to sort", GetName());
        return;
    }
    renderer->GetMaterial().SetRenderQueue(renderQueue);
}
