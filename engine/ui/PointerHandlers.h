#pragma once
#include "engine/core/Rect.h"

#include <cstdint>

namespace Engine {

// What a pointer (the mouse, or one finger) did, in design pixels (y down).
struct PointerEventData {
    std::int64_t pointerId = 0;  // -1 the mouse; finger ids otherwise
    Vec2 position;
    Vec2 pressPosition;
    bool dragging = false;  // moved farther than the drag threshold since the press
};

// Components take pointer events by implementing these. An event goes to the nearest
// object, from the topmost pointer target under the pointer up through its parents,
// with a component that takes that kind of event.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};

// Sent to the object that took the press, wherever the pointer is released.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};

// Pressed and released over the same object without dragging.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

// Moves of a pressed pointer, sent to the object that took the press.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& data) = 0;
};

// The release that ends a drag, sent to the object under the press.
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& data) = 0;
};

}  // namespace Engine
