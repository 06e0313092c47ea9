/*
 * Compares the object picked this frame with the one remembered in over and turns the difference
 * into handler calls. Dispatch needs Input's state for the frame to be settled first, since it
 * reads both the position and the press flags. The remembered objects are held as Refs, so they
 * may be destroyed between frames.
 */
#include "engine/input/PointerPicking.h"

#include "engine/input/Input.h"
#include "engine/input/Pointer3DHandler.h"
#include "engine/render/Camera.h"

namespace engine {

void PointerPicking::Dispatch() {
    lastHit.reset();
    Camera* cam = Camera::Main();
    if (pickProvider && cam) {
        lastHit = pickProvider->Pick(cam->ScreenPointToRay(Input::GetPointerPosition()));
        // A hit whose object is already gone counts as no hit, so GetLastHit never returns it from
        // this dispatch.
        if (lastHit && !lastHit->object) lastHit.reset();
    }
    GameObject* now = lastHit ? lastHit->object.Get() : nullptr;
    GameObject* before = over.Get();
    if (before != now) {
        // Refs read empty once destroyed, so a vanished object gets no exit call.
        if (before) Send(before, Call::Exit);
        over = Ref<GameObject>(now);
        if (now) Send(now, Call::Enter);
    }
    const PointerState& p = Input::GetPointer();
    if (now) Send(now, Call::Over);
    if (p.pressed && now) {
        // Kept apart from over, so a press on A released above B still sends Up to A. A press over
        // nothing leaves it empty and no Up follows.
        pressed = Ref<GameObject>(now);
        Send(now, Call::Down);
    }
    if (p.released) {
        if (GameObject* target = pressed.Get()) Send(target, Call::Up);
        pressed.Reset();
    }
}

void PointerPicking::Reset() {
    over.Reset();
    pressed.Reset();
    lastHit.reset();
}

void PointerPicking::Send(GameObject* target, Call call) {
    // Collected first: a handler may add or destroy components, or deactivate the object, mid-call.
    scratch.clear();
    for (const auto& c : target->Components())
        if (dynamic_cast<Pointer3DHandler*>(c.get())) scratch.emplace_back(c.get());
    for (const Ref<Component>& ref : scratch) {
        Component* c = ref.Get();
        // Checked again right before each call, because an earlier handler in the list may have
        // destroyed or disabled this component.
        if (!c || !c->IsActiveAndEnabled()) continue;
        auto* h = dynamic_cast<Pointer3DHandler*>(c);
        switch (call) {
            case Call::Enter:
                h->OnMouseEnter();
                break;
            case Call::Over:
                h->OnMouseOver();
                break;
            case Call::Exit:
                h->OnMouseExit();
                break;
            case Call::Down:
                h->OnMouseDown();
                break;
            case Call::Up:
                h->OnMouseUp();
                break;
        }
    }
}

}  // namespace engine
