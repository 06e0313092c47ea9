/*
 * Turns the tree of UI objects into sorted draw lists each frame and answers which elements lie
 * under a screen point. Two frame hooks drive it: one passes events on, the other places root
 * canvases, runs layout, rebuilds changed lists and sorts them. CollectElements flattens a sorting
 * canvas into elements carrying the alpha, clip and input flags inherited from their parents, and
 * both the drawing and the raycasts work from that flat form. RebuildCanvas compares the new
 * elements with the previous ones and re-appends meshes only on a difference. World texts take a
 * parallel path into a single list of their own.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/WorldText.h"
#include "engine/ui/detail/AtlasTextures.h"

namespace engine {

namespace {

// State handed down the tree. Visit takes it by value, so what one branch changes never reaches
// its siblings.
struct Inherited {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool clipped = false;
    Rect clip;
    Canvas* canvas = nullptr;
};

// Nested groups multiply: alpha 0.5 inside 0.5 gives 0.25, while a group that ignores its parents
// gives its own 0.5. The flags can only be switched off by nesting, not back on. Clipping is
// unaffected either way.
void ApplyGroup(const CanvasGroup& g, Inherited& s) {
    if (g.GetIgnoreParentGroups()) {
        s.alpha = g.GetAlpha();
        s.interactable = g.IsInteractable();
        s.blocksRaycasts = g.GetBlocksRaycasts();
    } else {
        s.alpha *= g.GetAlpha();
        s.interactable = s.interactable && g.IsInteractable();
        s.blocksRaycasts = s.blocksRaycasts && g.GetBlocksRaycasts();
    }
}

void ApplyClip(const GameObject& g, const Camera* camera, Inherited& s) {
    const auto* rt = RectTransform::Of(g);
    if (!rt) return;
    Rect r = RectTransformUtility::GetScreenRect(*rt, camera);
    // The first mask sets the clip and further ones can only narrow it. An object without a
    // RectTransform returned above and leaves the clip as it was.
    s.clip = s.clipped ? Rect::Intersect(s.clip, r) : r;
    s.clipped = true;
}

// What the objects above the sorting canvas pass down to it: groups and masks of an enclosing canvas,
// applied from the top down (an ignoring group resets what came before it).
void ApplyAbove(const GameObject* g, const Camera* camera, Inherited& s) {
    if (!g) return;
    ApplyAbove(g->GetParent(), camera, s);
    if (const auto* group = g->GetComponent<CanvasGroup>(); group && group->IsEnabled())
        ApplyGroup(*group, s);
    // Searched by type instead of through the cached parts, since this walk covers only the
    // ancestors of a sorting canvas and may meet plain objects.
    const auto* mask = g->GetComponent<Mask>();
    const auto* rectMask = g->GetComponent<RectMask2D>();
    if ((mask && mask->IsEnabled()) || (rectMask && rectMask->IsEnabled())) ApplyClip(*g, camera, s);
}

// Walks depth first and emits an object before its children, so children draw over their parent
// and later siblings over earlier ones. The isRoot flag marks the canvas being collected, which
// may itself override sorting and would otherwise be dropped as a nested one.
void Visit(const GameObject& g, bool isRoot, Inherited s, const Camera* camera,
           std::vector<CanvasElement>& out) {
    // An inactive object takes its whole subtree out of the list.
    if (!g.IsActiveInHierarchy()) return;
    const RectTransform* rt = RectTransform::Of(g);
    bool clips = false;
    bool hideGraphic = false;
    Graphic* graphic = nullptr;
    if (rt) {
        // This runs for every UI object every frame: the cached parts, no type search.
        const UiParts& p = rt->GetParts();
        if (Canvas* canvas = p.canvas.Get(); canvas && canvas->IsEnabled()) {
            // Leaves out the subtree as well. When that canvas is collected in turn, ApplyAbove
            // gives it the groups and masks it would have inherited here.
            if (!isRoot && canvas->GetOverrideSorting()) return;  // draws in its own list
            s.canvas = canvas;
        }
        // Applied before the element is made, so a group also affects the graphic on its own
        // object.
        if (CanvasGroup* group = p.group.Get(); group && group->IsEnabled()) ApplyGroup(*group, s);
        if (Mask* mask = p.mask.Get(); mask && mask->IsEnabled()) {
            clips = true;
            hideGraphic = !mask->GetShowMaskGraphic();
        }
        if (RectMask2D* m = p.rectMask.Get(); m && m->IsEnabled()) clips = true;
        if (Graphic* gr = p.graphic.Get(); gr && gr->IsEnabled()) graphic = gr;
    } else {
        // A plain object inside the UI; a graphic on it gets the RectTransform it should have had.
        for (const auto& up : g.Components())
            if (auto* gr = dynamic_cast<Graphic*>(up.get()); gr && gr->IsEnabled()) graphic = gr;
        if (graphic) graphic->GetRectTransform();
    }
    if (graphic) {
        CanvasElement e;
        e.graphic = graphic;
        e.canvas = s.canvas;
        // A mask's hidden graphic stays in the list, so raycasts still receive it; only the
        // drawing skips it.
        e.visible = !hideGraphic;
        e.alpha = s.alpha;
        e.interactable = s.interactable;
        e.blocksRaycasts = s.blocksRaycasts;
        e.clipped = s.clipped;
        e.clip = s.clip;
        out.push_back(e);
    }
    // Comes after the element is stored: a mask clips its children, while its own graphic is
    // clipped only by the masks above it.
    if (clips) ApplyClip(g, camera, s);
    for (const auto& child : g.Children()) Visit(*child, false, s, camera, out);
}

// Compares only what changes the drawn triangles, so the input flags are left out. Graphics are
// compared by address and not followed, since one from the last update may be gone by now. Changes
// inside a graphic are reported by UpdateWorldMesh instead.
bool SameElements(const std::vector<CanvasElement>& a, const std::vector<CanvasElement>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const CanvasElement &x = a[i], &y = b[i];
        if (x.graphic != y.graphic || x.alpha != y.alpha || x.visible != y.visible ||
            x.clipped != y.clipped || (x.clipped && x.clip != y.clip))
            return false;
    }
    return true;
}

// Values that have no effect are ignored: distance-field settings matter only for text, and the
// rectangle only when clipping is on.
bool SameBatch(const UiDrawBatch& b, const UiSubMesh& m, bool clipped, const Rect& clip) {
    return b.texture == m.texture && b.material == m.material &&
           (m.material != UiMaterial::SdfText || b.sdf == m.sdf) && b.clipped == clipped &&
           (!clipped || b.clip == clip);
}

// Joins a run only to the last batch, which preserves drawing order. Two matching images of 6
// vertices each become one batch of 12; a text between them makes three batches.
void Append(UiDrawList& list, const UiMesh& mesh, float alpha, bool clipped, const Rect& clip) {
    for (const UiSubMesh& m : mesh.subMeshes) {
        if (m.vertexCount == 0) continue;
        if (list.batches.empty() || !SameBatch(list.batches.back(), m, clipped, clip)) {
            UiDrawBatch b;
            b.texture = m.texture;
            b.material = m.material;
            b.sdf = m.sdf;
            b.clipped = clipped;
            b.clip = clip;
            // Taken before the run's vertices are added. Later runs join only while this batch is
            // the last, so its vertices stay contiguous and raising the count is enough.
            b.firstVertex = static_cast<int>(list.vertices.size());
            list.batches.push_back(std::move(b));
        }
        for (int i = 0; i < m.vertexCount; ++i) {
            UiVertex v = mesh.vertices[static_cast<std::size_t>(m.firstVertex + i)];
            // Scales the copy, not the graphic's own mesh, so a group can fade without its
            // graphics being rebuilt and the factor never builds up over frames.
            v.color.a *= alpha;
            list.vertices.push_back(v);
        }
        list.batches.back().vertexCount += m.vertexCount;
    }
}

}  // namespace

UiSystem::UiSystem(FrameLoop& frameLoop) : loop(frameLoop) {
    // Both hooks capture this, so the system must stay at one address until they are removed.
    eventsHook = loop.AddHook(FramePhase::UiEvents, "ui events", [this] { ProcessEvents(); });
    updateHook = loop.AddHook(FramePhase::TransformSync, "ui canvases", [this] { UpdateCanvases(); });
    current = this;
}

UiSystem::~UiSystem() {
    // The loop is held by reference and might already be gone, so its address is compared with the
    // current loop before it is used.
    if (FrameLoop::Current() == &loop) {
        loop.RemoveHook(eventsHook);
        loop.RemoveHook(updateHook);
    }
    // Cleared only if it still points here, so a system made later stays current.
    if (current == this) current = nullptr;
}

void UiSystem::ProcessEvents() {
    if (EventSystem* es = EventSystem::Current()) es->Process();
}

// Replaces the contents of out. ApplyAbove starts at the parent because Visit applies the canvas's
// own group and mask, and doing both would count its alpha twice.
void UiSystem::CollectElements(Canvas& sortingCanvas, std::vector<CanvasElement>& out) {
    out.clear();
    const GameObject& g = sortingCanvas.GetGameObject();
    const Camera* camera = sortingCanvas.GetEventCamera();
    Inherited s;
    ApplyAbove(g.GetParent(), camera, s);
    s.canvas = &sortingCanvas;
    Visit(g, true, s, camera, out);
}

// The order matters: layout needs the root rectangles already placed, and the meshes and element
// lists need the final layout.
void UiSystem::UpdateCanvases() {
    stats = {};
    for (Canvas* c : Canvas::All().Items())
        if (c->IsRootCanvas()) c->PlaceRoot();
    LayoutRebuilder::RebuildAll();
    sortScratch.clear();
    for (Canvas* c : Canvas::All().Items()) {
        if (!c->IsSortingCanvas()) continue;
        RebuildCanvas(*c);
        sortScratch.emplace_back(c->GetSortKey(), c);
    }
    RebuildWorldTexts();
    // Glyphs rasterised by this update's layouts reach their textures before anything draws.
    detail::AtlasTextures::Refresh();
    // Ascending keys put the rearmost canvas first, which is the order the lists are drawn in.
    std::sort(sortScratch.begin(), sortScratch.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    sortedLists.clear();
    for (const auto& [key, canvas] : sortScratch) sortedLists.push_back(&canvas->GetDrawList());
}

void UiSystem::RebuildCanvas(Canvas& canvas) {
    // Keeps the last elements for comparison and reuses both vectors' storage, so a steady canvas
    // need not allocate.
    canvas.previousElements.swap(canvas.elements);
    CollectElements(canvas, canvas.elements);
    // Version 0 means the list has never been built; this forces the first build even when the
    // canvas is empty.
    bool changed = canvas.drawList.version == 0 || canvas.ownListStale ||
                   !SameElements(canvas.elements, canvas.previousElements);
    canvas.ownListStale = false;
    for (const CanvasElement& e : canvas.elements) {
        if (!e.visible) continue;
        // Runs for all visible elements with no early exit once a change is found, because Append
        // below reads every one of these meshes in its updated form.
        if (e.graphic->UpdateWorldMesh()) {
            changed = true;
            ++stats.graphicsUpdated;
        }
    }
    UiDrawList& list = canvas.drawList;
    Camera* camera = canvas.GetEventCamera();
    // The camera data is refreshed before the early return, so a moving camera gets a new matrix
    // without its vertices being rebuilt.
    list.overlay = camera == nullptr;
    if (camera) {
        list.viewProjection = camera->GetViewProjectionMatrix();
        list.cameraId = camera->GetInstanceId().index;
    }
    if (!changed) return;
    ++stats.canvasesRebuilt;
    list.vertices.clear();
    list.batches.clear();
    // Fully transparent elements cost no vertices. Alpha is part of SameElements, so fading in
    // from 0 triggers a rebuild.
    for (const CanvasElement& e : canvas.elements)
        if (e.visible && e.alpha > 0) Append(list, e.graphic->GetWorldMesh(), e.alpha, e.clipped, e.clip);
    ++list.version;
}

// Rebuilds the shared list when a mesh, the number of texts, their sequence or a sorting order
// changed.
void UiSystem::RebuildWorldTexts() {
    bool changed = worldTexts.version == 0;
    const auto& items = WorldText::All().Items();
    if (items.size() != worldTextSignature.size()) changed = true;
    worldTextSignature.resize(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        WorldText* t = items[i];
        if (t->UpdateWorldMesh()) changed = true;
        // Packs the object index into the high half and the sorting order into the low half: index
        // 3 with order 2 gives 3 * 2^32 + 2. The cast to 32 bits stops a negative order from
        // spreading its sign over the index.
        const std::uint64_t id = (static_cast<std::uint64_t>(t->GetInstanceId().index) << 32) |
                                 static_cast<std::uint32_t>(t->GetSortingOrder());
        if (worldTextSignature[i].first != id) changed = true;
        worldTextSignature[i].first = id;
    }
    // Without a main camera the list keeps the matrix of the last one.
    if (Camera* cam = Camera::Main()) {
        worldTexts.viewProjection = cam->GetViewProjectionMatrix();
        worldTexts.cameraId = cam->GetInstanceId().index;
    }
    worldTexts.overlay = false;
    if (!changed) return;
    std::vector<WorldText*> order(items.begin(), items.end());
    // Stable, so texts of equal order keep their registered sequence: orders 5, 0, 5 become 0,
    // then the two fives as they were.
    std::stable_sort(order.begin(), order.end(), [](const WorldText* a, const WorldText* b) {
        return a->GetSortingOrder() < b->GetSortingOrder();
    });
    worldTexts.vertices.clear();
    worldTexts.batches.clear();
    for (WorldText* t : order) Append(worldTexts, t->GetWorldMesh(), 1, false, {});
    ++worldTexts.version;
}

void UiSystem::RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& out) {
    out.clear();
    // Only the first used entries belong to this call. Later ones are left from earlier calls and
    // kept so their vectors can be filled again.
    std::size_t used = 0;
    for (GraphicRaycaster* rc : GraphicRaycaster::All().Items()) {
        Canvas* canvas = rc->GetCanvas();
        if (!canvas) continue;
        Canvas& sorting = canvas->GetSortingCanvas();
        std::vector<CanvasElement>* elements = nullptr;
        for (std::size_t i = 0; i < used; ++i)
            if (raycastScratch[i].first == &sorting) elements = &raycastScratch[i].second;
        // Raycasters under the same sorting canvas share one collected list. The pointer is looked
        // up anew for each raycaster, because growing raycastScratch moves its entries.
        if (!elements) {
            if (raycastScratch.size() <= used) raycastScratch.emplace_back();
            raycastScratch[used].first = &sorting;
            elements = &raycastScratch[used].second;
            ++used;
            CollectElements(sorting, *elements);
        }
        rc->Raycast(screenPoint, *elements, out);
    }
    // The key (its creation index included) and the drawing position order every pair of hits, so a plain
    // sort is stable enough, and unlike stable_sort it needs no buffer every frame.
    std::sort(out.begin(), out.end(), [](const RaycastResult& a, const RaycastResult& b) {
        // The keys differ if either is less than the other; the higher one is in front. Within one
        // canvas the greater depth wins: with key A below B, hits A/7, B/2, B/5 come out as B/5,
        // B/2, A/7.
        if (a.sortKey < b.sortKey || b.sortKey < a.sortKey) return b.sortKey < a.sortKey;
        return a.depth > b.depth;
    });
}

}  // namespace engine
