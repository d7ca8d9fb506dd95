#pragma once
#include "engine/ui/PointerHandlers.h"

namespace Engine {

// Something drawn above the UI in a renderer layer of its own (an ad card, a debug panel)
// that gets each press before the UI does. Added to PointerInput; it must be removed
// before it dies.
class IPointerOverlay {
public:
    virtual ~IPointerOverlay() = default;
    // A press at data.position. True takes it: the UI never sees this press, and its
    // release comes to OnOverlayPointerUp.
    virtual bool OnOverlayPointerDown(const PointerEventData& data) = 0;
    // The release of a press this overlay took: data.position is where it was released,
    // data.dragging whether it moved farther than the drag threshold on the way.
    virtual void OnOverlayPointerUp(const PointerEventData& data) = 0;
};

}  // namespace Engine
