#pragma once
// Runs the UI each frame: the event system in the UI-events phase, and before rendering (transform-sync
// phase) the canvas update: root canvases placed for the screen, layout, then each sorting canvas's
// graphics collected in drawing order and its draw list rebuilt only when a graphic, its place or its
// parents' groups and masks changed. Owned by the app, made before the InputSystem so its UI-events hook
// runs before 3D picking; one at a time (Current()).
#include <cstdint>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RaycastResult.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

struct UiStats {
    int canvasesRebuilt = 0;  // draw lists rebuilt by the last update
    int graphicsUpdated = 0;  // graphics whose world mesh changed in it
};

class UiSystem {
  public:
    explicit UiSystem(FrameLoop& loop);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    static UiSystem* Current() { return current; }

    // --- per frame (the hooks call these)
    void ProcessEvents();
    // Places, lays out and rebuilds every canvas. O(UI objects) when nothing changed.
    void UpdateCanvases();

    // --- results of the last UpdateCanvases
    // Sorting canvases' draw lists, back to front; valid until the next update.
    const std::vector<const UiDrawList*>& GetDrawLists() const { return sortedLists; }
    // Every world text in one list, drawn with depth after the 3D scene.
    const UiDrawList& GetWorldTextList() const { return worldTexts; }
    const UiStats& GetStats() const { return stats; }

    // Every UI element under the screen point, topmost first, from a fresh look at the canvases.
    void RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& out);

    // The graphics of a sorting canvas in drawing order with what their parents make of them.
    static void CollectElements(Canvas& sortingCanvas, std::vector<CanvasElement>& out);

  private:
    void RebuildCanvas(Canvas& canvas);
    void RebuildWorldTexts();

    FrameLoop& loop;
    FrameLoop::HookId eventsHook = 0;
    FrameLoop::HookId updateHook = 0;
    std::vector<std::pair<CanvasSortKey, Canvas*>> sortScratch;
    std::vector<const UiDrawList*> sortedLists;
    UiDrawList worldTexts;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> worldTextSignature;  // (object id, -) per text
    std::vector<std::pair<Canvas*, std::vector<CanvasElement>>> raycastScratch;
    UiStats stats;
    static inline UiSystem* current = nullptr;
};

}  // namespace engine
