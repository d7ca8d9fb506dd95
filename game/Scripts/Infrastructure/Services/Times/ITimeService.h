#pragma once

namespace Scripts::Infrastructure::Services::Times {

// Stops and restores the global time scale, and glides it to a new value.
class ITimeService {
public:
    virtual ~ITimeService() = default;

    // Records the time scale and sets it to 0. Not counted: each call records anew.
    virtual void StopTime() = 0;
    // Restores the scale recorded by the last StopTime.
    virtual void ReturnTime() = 0;
    // Glides the time scale to `newTimeScale` over 0.25 s of unscaled time, replacing a
    // glide under way (the new one starts from wherever that one got to).
    virtual void SetTimeScale(float newTimeScale) = 0;
    // SetTimeScale(1).
    virtual void ResetTimeScale() = 0;
    virtual bool IsTimeStopped() const = 0;
};

}  // namespace Scripts::Infrastructure::Services::Times
