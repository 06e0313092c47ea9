#pragma once
// The root of a tree of UI elements and the unit of sorting. A root canvas sizes its RectTransform to the
// screen (through its CanvasScaler) and places it: over everything in pixels (overlay), or facing a camera
// at planeDistance (screen-space camera), so its elements have real world positions. A nested canvas with
// override sorting draws and takes the pointer by its own sorting layer and order; one without is part of
// its parent canvas. A component; it adds a RectTransform to its object when there is none.
//
// Drawing order: camera canvases first (by camera depth, then layer, then order, then farther plane first),
// overlay canvases after them (by layer, then order). Pointer order is the reverse.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/RenderList.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class Canvas;
class Graphic;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

// Ascending order draws back to front.
struct CanvasSortKey {
    int modeRank = 1;  // 0 camera, 1 overlay
    float cameraDepth = 0;
    int layer = 0;
    int order = 0;
    float planeDistance = 0;
    std::uint64_t creation = 0;  // of the sorting canvas: on a tie the older one draws first
    bool operator<(const CanvasSortKey& o) const;
};

// One graphic of a canvas as of the last collection: what the parents make of it.
struct CanvasElement {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;    // the nearest canvas above it (the one whose raycaster sees it)
    bool visible = true;         // false for a mask's own graphic that is not shown
    float alpha = 1;             // product of the canvas groups above
    bool interactable = true;    // every group above is interactable
    bool blocksRaycasts = true;  // every group above blocks raycasts
    bool clipped = false;
    Rect clip;  // screen pixels; only when clipped
};

class Canvas final : public Component {
  public:
    static const RenderList<Canvas>& All();
    // Lays out and rebuilds every canvas now (the game asks before reading positions it just changed).
    static void ForceUpdateCanvases();

    // --- mode
    RenderMode GetRenderMode() const { return renderMode; }
    void SetRenderMode(RenderMode mode) { renderMode = mode; }
    // Camera canvases without a camera behave as overlays.
    Camera* GetWorldCamera() const { return worldCamera.Get(); }
    void SetWorldCamera(Camera* camera) { worldCamera = camera; }
    // World units in front of the camera.
    float GetPlaneDistance() const { return planeDistance; }
    void SetPlaneDistance(float d) { planeDistance = d; }

    // --- sorting
    const std::string& GetSortingLayerName() const;
    // An unknown name logs and keeps the layer.
    void SetSortingLayerName(std::string_view name);
    int GetSortingLayer() const { return sortingLayer; }
    int GetSortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int order) { sortingOrder = order; }
    bool GetOverrideSorting() const { return overrideSorting; }
    void SetOverrideSorting(bool value) {
        // A canvas that draws its own list again must not show the list it kept from last time.
        if (value != overrideSorting) ownListStale = true;
        overrideSorting = value;
    }

    // --- hierarchy
    bool IsRootCanvas() const;
    Canvas& GetRootCanvas();
    // The canvas whose draw list and sorting this one's elements use: itself when root or overriding.
    Canvas& GetSortingCanvas();
    bool IsSortingCanvas() const { return IsRootCanvas() || overrideSorting; }
    // The camera its elements are seen through; null for overlays.
    Camera* GetEventCamera();
    // Screen pixels per canvas unit, of the root.
    float GetScaleFactor();
    CanvasSortKey GetSortKey();
    std::uint64_t GetCreationIndex() const { return creationIndex; }

    // --- what it draws (sorting canvases only)
    const UiDrawList& GetDrawList() const { return drawList; }
    // Its graphics in drawing order, nested non-sorting canvases included, as of the last collection.
    const std::vector<CanvasElement>& GetElements() const { return elements; }

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class UiSystem;
    // Root only: size and place the root rectangle for the screen or the camera.
    void PlaceRoot();

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    float planeDistance = 100;
    int sortingLayer = 0;
    int sortingOrder = 0;
    bool overrideSorting = false;
    float scaleFactor = 1;
    std::uint64_t creationIndex = 0;  // breaks sorting ties: the older canvas draws first

    // UiSystem's caches
    std::vector<CanvasElement> elements;
    std::vector<CanvasElement> previousElements;
    UiDrawList drawList;
    bool ownListStale = false;
    RenderSlot slot;
};

}  // namespace engine
