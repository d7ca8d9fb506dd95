#pragma once

namespace Engine {

// Game time of one engine. Scaled time stops while the time scale is 0; unscaled time
// always runs. Seconds throughout.
class Clock {
public:
    float DeltaTime() const { return _deltaTime; }
    float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
    double TimeSinceStart() const { return _time; }
    double UnscaledTimeSinceStart() const { return _unscaledTime; }
    long long FrameCount() const { return _frameCount; }

    float TimeScale() const { return _timeScale; }
    void SetTimeScale(float scale) { _timeScale = scale < 0 ? 0 : scale; }

    int TargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }
    int RefreshRate() const { return _refreshRate; }
    void SetRefreshRate(int hz) { _refreshRate = hz; }

    // Starts a frame that lasts `unscaledSeconds` of real (or stepped) time; game time
    // stands still in a frame of a paused application.
    void BeginFrame(float unscaledSeconds, bool paused) {
        ++_frameCount;
        _unscaledDeltaTime = unscaledSeconds;
        _deltaTime = paused ? 0 : unscaledSeconds * _timeScale;
        _unscaledTime += _unscaledDeltaTime;
        _time += _deltaTime;
    }

private:
    float _deltaTime = 0;
    float _unscaledDeltaTime = 0;
    double _time = 0;
    double _unscaledTime = 0;
    long long _frameCount = 0;
    float _timeScale = 1;
    int _targetFrameRate = 60;
    int _refreshRate = 60;
};

}  // namespace Engine
