#pragma once
#include "engine/core/Rect.h"

#include <optional>

namespace Engine {

class Runtime;

// The display the game shows on: its size in pixels and its safe area, the part not
// covered by notches, rounded corners or system bars. On the desktop the display is
// the window (or the design canvas when headless) and the safe area is all of it,
// unless an override says otherwise (the --safe-area option, tests).
// The safe area is measured from the bottom-left corner, y upwards, like UI anchors.
class Display {
public:
    struct Size {
        int width = 0, height = 0;
        friend bool operator==(Size a, Size b) { return a.width == b.width && a.height == b.height; }
    };

    // The display of the runtime, made and attached on first use.
    static Display& Of(Runtime& runtime);

    Size PixelSize() const;
    RectF SafeArea() const;

    // The size reported while no override is set; the renderer keeps it up to date.
    void SetPlatformSize(Size size) { _platformSize = size; }

    void OverrideSize(std::optional<Size> size) { _sizeOverride = size; }
    void OverrideSafeArea(std::optional<RectF> area) { _safeAreaOverride = area; }

private:
    Size _platformSize{1080, 1920};
    std::optional<Size> _sizeOverride;
    std::optional<RectF> _safeAreaOverride;
};

}  // namespace Engine
