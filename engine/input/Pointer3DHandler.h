#pragma once
// Mixed into a Component that wants the pointer's calls over the 3D object it sits on (the object a pick
// names). Called by PointerPicking in the UI-events phase, only while the component is enabled and active.
//
// Per frame, in this order:
//   OnMouseExit   the pointer left the object it was over (or that object stopped being picked)
//   OnMouseEnter  the pointer came over this object
//   OnMouseOver   every frame the pointer is over it, the entering frame included
//   OnMouseDown   the pointer went down while over it
//   OnMouseUp     the pointer went up after going down over it, wherever it is now
namespace engine {

class Pointer3DHandler {
  public:
    virtual ~Pointer3DHandler() = default;
    virtual void OnMouseEnter() {}
    virtual void OnMouseOver() {}
    virtual void OnMouseExit() {}
    virtual void OnMouseDown() {}
    virtual void OnMouseUp() {}
};

}  // namespace engine
