/*
 * Answers with an override where one is set, otherwise with the platform's size; without its own
 * override the safe area spans whatever size is then reported.
 */
#include "engine/platform/Display.h"

#include "engine/runtime/Runtime.h"

namespace Engine {

Display& Display::Of(Runtime& runtime) {
    if (auto* display = runtime.Find<Display>()) return *display;
    return runtime.Attach(std::make_unique<Display>());
}

Display::Size Display::PixelSize() const { return _sizeOverride.value_or(_platformSize); }

RectF Display::SafeArea() const {
    if (_safeAreaOverride) return *_safeAreaOverride;
    const Size size = PixelSize();
    return {0, 0, static_cast<float>(size.width), static_cast<float>(size.height)};
}

}  // namespace Engine
