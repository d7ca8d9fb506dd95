#pragma once
#include "engine/core/Event.h"

namespace Scripts::UI::Screens {

// How far the level's video has played, as a fraction of the clip.
class IVideoProgress {
public:
    virtual ~IVideoProgress() = default;
    virtual float Progress() const = 0;
    virtual Engine::Event<float>& ProgressChanged() = 0;
};

}  // namespace Scripts::UI::Screens
