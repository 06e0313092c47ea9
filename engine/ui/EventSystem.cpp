/*
 * Turns pointer state and typed text into handler calls on scene objects. Process does one round:
 * text goes to the selected object, then a single raycast finds the object under the pointer, and
 * hover, press, drag and release follow in that order. The press records in the shared pointer
 * data which objects took it, may be dragged or may be clicked; drag and release read these back,
 * and release clears them. Objects are held through Ref between rounds, because they can be
 * destroyed in the meantime.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

template <typename H>
bool HasHandler(const GameObject& g) {
    for (const auto& c : g.Components())
        if (c->IsEnabled() && dynamic_cast<H*>(c.get())) return true;
    return false;
}

// The object itself or its nearest parent with an enabled handler of kind H.
template <typename H>
GameObject* FindHandler(GameObject* start) {
    for (GameObject* g = start; g; g = g->GetParent())
        if (g->IsActiveInHierarchy() && HasHandler<H>(*g)) return g;
    return nullptr;
}

// Calls every enabled handler of kind H on the object. The handlers are listed first: one may destroy or
// disable another, or add components, while they run.
template <typename H, typename F>
void Execute(GameObject* g, F&& call) {
    // Null is accepted, so callers can pass an expired reference or a search that found nothing.
    if (!g || !g->IsActiveInHierarchy()) return;
    std::vector<Ref<Component>> handlers;
    for (const auto& c : g->Components())
        if (c->IsEnabled() && dynamic_cast<H*>(c.get())) handlers.emplace_back(c.get());
    // State is checked again just before each call, so a handler switched off by an earlier one is
    // skipped.
    for (const Ref<Component>& r : handlers)
        if (Component* c = r.Get(); c && c->IsActiveAndEnabled()) call(*dynamic_cast<H*>(c));
}

bool Contains(const std::vector<Ref<GameObject>>& list, const GameObject* g) {
    return std::any_of(list.begin(), list.end(), [g](const Ref<GameObject>& r) { return r.Get() == g; });
}

}  // namespace

void EventSystem::OnEnable() {
    current = this;
    // The query looks up the current system on each call instead of capturing this, so it does not
    // depend on this object staying alive.
    Input::SetPointerOverUiQuery([](Vector2 point) {
        EventSystem* es = Current();
        return es && es->IsPointerOverGameObject(point);
    });
}

void EventSystem::OnDisable() {
    // If another event system was enabled later, it owns the query now, and removing it here would
    // cut that one off.
    if (current.Get() != this) return;
    current.Reset();
    Input::SetPointerOverUiQuery(nullptr);
}

void EventSystem::RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& out) {
    out.clear();
    if (UiSystem* ui = UiSystem::Current()) ui->RaycastAll(screenPoint, out);
}

bool EventSystem::IsPointerOverGameObject() {
    return IsPointerOverGameObject(Input::GetPointerPosition());
}

bool EventSystem::IsPointerOverGameObject(Vector2 screenPoint) {
    // Overwrites hits, the buffer Process also uses. Process copies the front hit out before it
    // calls pointer handlers, so a handler may ask this.
    RaycastAll(screenPoint, hits);
    return !hits.empty();
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    GameObject* old = selected.Get();
    if (old == object) return;
    // Stored before the callbacks, so a handler that reads the selection sees the new object, and
    // selecting it again returns at once.
    selected = object;
    Execute<TextInputHandler>(old, [](TextInputHandler& h) { h.OnDeselect(); });
    Execute<TextInputHandler>(object, [](TextInputHandler& h) { h.OnSelect(); });
}

void EventSystem::Process() {
    if (!IsActiveAndEnabled()) return;
    ProcessText();
    const PointerState& p = Input::GetPointer();
    // Must come before the position is overwritten, which still holds the last round's value here.
    pointer.delta = p.position - pointer.position;
    pointer.position = p.position;
    RaycastAll(p.position, hits);
    pointer.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    GameObject* over = pointer.pointerCurrentRaycast.gameObject.Get();
    ProcessHover(over);
    // These are separate tests, not alternatives: a quick tap can be pressed and released in the
    // same round and still has to click.
    if (p.pressed) ProcessPress(over);
    if (p.held || p.released) ProcessDrag();
    if (p.released) ProcessRelease(over);
}

void EventSystem::ProcessHover(GameObject* over) {
    if (pointer.pointerEnter.Get() == over && hovered.size() > 0 && hovered.front().Get() == over) return;
    if (!over && hovered.empty()) return;
    nextHovered.clear();
    // The hover list is the object and all its parents. Moving from one child of a panel to
    // another leaves the panel in both lists, so only the children get exit and enter calls.
    for (GameObject* g = over; g; g = g->GetParent()) nextHovered.emplace_back(g);
    for (const Ref<GameObject>& r : hovered)
        if (GameObject* g = r.Get(); g && !Contains(nextHovered, g))
            Execute<PointerExitHandler>(g, [this](PointerExitHandler& h) { h.OnPointerExit(pointer); });
    pointer.pointerEnter = over;
    for (const Ref<GameObject>& r : nextHovered)
        if (GameObject* g = r.Get(); g && !Contains(hovered, g))
            Execute<PointerEnterHandler>(g, [this](PointerEnterHandler& h) { h.OnPointerEnter(pointer); });
    hovered.swap(nextHovered);
}

void EventSystem::ProcessPress(GameObject* over) {
    pointer.pressPosition = pointer.position;
    pointer.pointerPressRaycast = pointer.pointerCurrentRaycast;
    pointer.eligibleForClick = true;
    pointer.dragging = false;
    // Each kind of handler is searched for separately, so a press on a button inside a draggable
    // list can click the button or drag the list.
    GameObject* press = FindHandler<PointerDownHandler>(over);
    GameObject* click = FindHandler<PointerClickHandler>(over);
    clickCandidate = click;
    pointer.pointerPress = press ? press : click;
    pointer.pointerDrag = FindHandler<DragHandler>(over);
    // Pressing where no text input is found passes null, which clears the selection.
    SetSelectedGameObject(FindHandler<TextInputHandler>(over));
    Execute<PointerDownHandler>(press, [this](PointerDownHandler& h) { h.OnPointerDown(pointer); });
}

void EventSystem::ProcessDrag() {
    GameObject* drag = pointer.pointerDrag.Get();
    if (!drag) return;
    if (!pointer.dragging) {
        const Vector2 moved = pointer.position - pointer.pressPosition;
        // Measured from the press position, not per round, so slow movement adds up. With a
        // threshold of 5, a move of (3, 4) has length 5 and starts the drag, which cancels the
        // click.
        if (moved.Magnitude() < dragThreshold) return;
        pointer.dragging = true;
        pointer.eligibleForClick = false;
        Execute<BeginDragHandler>(drag, [this](BeginDragHandler& h) { h.OnBeginDrag(pointer); });
    }
    if (pointer.delta != Vector2{0, 0})
        Execute<DragHandler>(drag, [this](DragHandler& h) { h.OnDrag(pointer); });
}

void EventSystem::ProcessRelease(GameObject* over) {
    // The up call goes to the object that took the press, even if the pointer has since left it.
    Execute<PointerUpHandler>(pointer.pointerPress.Get(),
                              [this](PointerUpHandler& h) { h.OnPointerUp(pointer); });
    GameObject* click = FindHandler<PointerClickHandler>(over);
    // The click handler is searched for again from the object now under the pointer, so press and
    // release may hit different children of one button.
    if (pointer.eligibleForClick && click && click == clickCandidate.Get())
        Execute<PointerClickHandler>(click, [this](PointerClickHandler& h) { h.OnPointerClick(pointer); });
    if (pointer.dragging)
        Execute<EndDragHandler>(pointer.pointerDrag.Get(),
                                [this](EndDragHandler& h) { h.OnEndDrag(pointer); });
    // Cleared only after the calls above, whose handlers receive this same pointer data.
    pointer.pointerPress.Reset();
    pointer.pointerDrag.Reset();
    pointer.dragging = false;
    pointer.eligibleForClick = false;
    clickCandidate.Reset();
}

void EventSystem::ProcessText() {
    // Taken before the selection is checked, so entries that arrive with nothing selected go to no
    // one.
    TextInput::Take(textEntries);
    GameObject* target = selected.Get();
    if (!target) return;
    for (const TextInput::Entry& e : textEntries) {
        if (e.isKey)
            Execute<TextInputHandler>(target, [&e](TextInputHandler& h) { h.OnKey(e.key); });
        else
            Execute<TextInputHandler>(target, [&e](TextInputHandler& h) { h.OnTextInput(e.text); });
    }
}

}  // namespace engine
