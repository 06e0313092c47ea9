#pragma once
// Mixed into a Component that wants the UI pointer's events. The event system sends each event to the
// object under the pointer; when that object has no component of the needed kind, to the nearest parent
// that has one (a label inside a button lets the button take the press). Enter and exit go to every object
// the pointer comes over or leaves, parents included. Sent in the UI-events phase, only to components that
// are enabled on active objects.
//
// Order within a frame: Exit, Enter, Down, BeginDrag, Drag, Up, Click, EndDrag. A press that turned into a
// drag gives no click.
namespace engine {

struct PointerEventData;

class PointerEnterHandler {
  public:
    virtual ~PointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& data) = 0;
};

class PointerExitHandler {
  public:
    virtual ~PointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& data) = 0;
};

class PointerDownHandler {
  public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};

class PointerUpHandler {
  public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};

class PointerClickHandler {
  public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};

class BeginDragHandler {
  public:
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};

class DragHandler {
  public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};

class EndDragHandler {
  public:
    virtual ~EndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};

}  // namespace engine
