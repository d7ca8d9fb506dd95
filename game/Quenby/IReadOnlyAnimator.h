/*
 * Abstract view that tells whether something is playing, nothing more.
 */
#pragma once

namespace Quenby {

class IReadOnlyAnimator {
public:
    virtual ~IReadOnlyAnimator() = default;
    virtual bool IsPlaying() const = 0;
};

}  // namespace Quenby
