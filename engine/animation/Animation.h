#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"

#include <string>
#include <vector>

namespace Engine {

class SceneObject;

// Keyframed local poses of named nodes below its object, sampled every frame while it is
// enabled: positions are interpolated in a straight line, rotations along the shortest arc.
// Time runs on scaled time from 0 to the clip's length, and wraps when it loops. A disabled
// animation leaves the nodes where they are.
//
// Template fields: "length" (seconds), "loop", "enabled", and "tracks": a list of
// { "node": "path/below/this/object", "positions": [[t, x, y, z], ...],
//   "rotations": [[t, x, y, z], ...] } with rotations as angles in degrees, keys by time.
class Animation : public Component {
public:
    struct PositionKey {
        float time;
        Vec3 position;
    };
    struct RotationKey {
        float time;
        Quat rotation;
    };
    struct Track {
        std::string node;  // path from the animation's object; "" is the object itself
        std::vector<PositionKey> positions;
        std::vector<RotationKey> rotations;
    };

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled) { _enabled = enabled; }
    float Length() const { return _length; }
    bool Loop() const { return _loop; }
    float Time() const { return _time; }
    // Moves to `seconds` (wrapped or held at the end) and poses the nodes there at once.
    void SetTime(float seconds);
    // Fails with ArgumentError when the length is negative or a track's keys are not in
    // time order.
    void SetClip(float lengthSeconds, bool loop, std::vector<Track> tracks);
    const std::vector<Track>& Tracks() const { return _tracks; }

    void Load(const TemplateFields& fields) override;

protected:
    void Awake() override;
    void Update() override;

private:
    void ResolveNodes();
    void Sample();

    bool _enabled = true;
    float _length = 0;
    bool _loop = true;
    float _time = 0;
    std::vector<Track> _tracks;
    std::vector<WeakRef<SceneObject>> _nodes;  // one per track; empty where the node is missing
};

}  // namespace Engine
