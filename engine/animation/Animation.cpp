/*
 * Poses scene nodes from keyframed tracks as time passes. SetClip takes the tracks and Awake or
 * SetClip looks up their nodes; from then on Update adds the frame's delta to the time, SetTime
 * wraps or clamps it, and Sample writes the local poses. The tracks and their nodes are two lists
 * matched by index, so whatever changes one must keep the other in step.
 */
#include "engine/animation/Animation.h"

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateFields.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

template <typename Key>
void CheckOrder(const std::vector<Key>& keys, const std::string& node) {
    // Equal times pass, and so do lists of no or one key. Around's binary search relies on this
    // order.
    for (size_t i = 1; i < keys.size(); ++i)
        if (keys[i].time < keys[i - 1].time)
            throw ArgumentError("the keys of '" + node + "' are not in time order", "tracks");
}

// The two keys around `time` and how far between them it is.
template <typename Key>
std::tuple<const Key*, const Key*, float> Around(const std::vector<Key>& keys, float time) {
    // Finds the first key later than the time, so with keys at 0, 2 and 6, time 3 lies between 2
    // and 6 and gives (3 - 2) / 4 = 0.25. Before the first key or from the last one on, that key
    // is held. The list must not be empty.
    auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    if (next == keys.begin()) return {&keys.front(), &keys.front(), 0.0f};
    if (next == keys.end()) return {&keys.back(), &keys.back(), 0.0f};
    const Key& a = *(next - 1);
    const Key& b = *next;
    const float span = b.time - a.time;
    return {&a, &b, span > 0 ? (time - a.time) / span : 0.0f};
}

}  // namespace

void Animation::SetClip(float lengthSeconds, bool loop, std::vector<Track> tracks) {
    if (lengthSeconds < 0) throw ArgumentError("an animation cannot be shorter than 0 seconds", "lengthSeconds");
    // All tracks are checked before any member changes, so a rejected clip leaves the current one
    // as it was.
    for (const Track& track : tracks) {
        CheckOrder(track.positions, track.node);
        CheckOrder(track.rotations, track.node);
    }
    _length = lengthSeconds;
    _loop = loop;
    _tracks = std::move(tracks);
    _time = 0;
    if (IsActive()) ResolveNodes();
}

void Animation::SetTime(float seconds) {
    // A looping clip of length 0 takes the other branch, since fmod by 0 gives NaN.
    if (_loop && _length > 0) {
        _time = std::fmod(seconds, _length);
        // fmod keeps the sign: with length 2, -0.5 stays -0.5 and becomes 1.5 here, while 5
        // becomes 1.
        if (_time < 0) _time += _length;
    } else {
        _time = std::clamp(seconds, 0.0f, _length);
    }
    Sample();
}

void Animation::Load(const TemplateFields& fields) {
    std::vector<Track> tracks;
    // Keys are [t, x, y, z]: seconds, then a position or Euler angles in degrees.
    const auto keys = [](const TemplateFields& entry, const char* key) {
        auto list = entry.Get<std::vector<std::vector<float>>>(key, {});
        // Checked here because the loops below read k[0] to k[3] unconditionally.
        for (const auto& k : list)
            if (k.size() != 4) entry.Fail(key, "expected a list of keys [t, x, y, z]");
        return list;
    };
    for (const TemplateFields& entry : fields.Records("tracks")) {
        Track track;
        track.node = entry.Get<std::string>("node", "");
        for (const auto& k : keys(entry, "positions")) track.positions.push_back({k[0], {k[1], k[2], k[3]}});
        for (const auto& k : keys(entry, "rotations"))
            track.rotations.push_back({k[0], QuatFromEulerDegrees(k[1], k[2], k[3])});
        tracks.push_back(std::move(track));
    }
    try {
        SetClip(fields.Get<float>("length", 0.0f), fields.Get<bool>("loop", true), std::move(tracks));
    } catch (const ArgumentError& e) {
        fields.Fail("tracks", e.what());
    }
    _enabled = fields.Get<bool>("enabled", true);
}

void Animation::Awake() { ResolveNodes(); }

void Animation::ResolveNodes() {
    _nodes.clear();
    for (const Track& track : _tracks) {
        SceneObject* node = track.node.empty() ? &Object() : Object().Find(track.node);
        if (!node) Log::Warning("animation on '" + Object().Path() + "': no node '" + track.node + "'");
        // A missing node still gets an empty entry, or later tracks would move the wrong nodes.
        _nodes.push_back(node ? node->Weak() : WeakRef<SceneObject>());
    }
}

void Animation::Update() {
    if (!_enabled) return;
    SetTime(_time + Object().GetWorld().Owner().GetClock().DeltaTime());
}

void Animation::Sample() {
    // Until the nodes are looked up their list is empty, so SetTime then moves only the time.
    for (size_t i = 0; i < _tracks.size() && i < _nodes.size(); ++i) {
        SceneObject* node = _nodes[i].Get();
        if (!node) continue;
        const Track& track = _tracks[i];
        // A track without positions leaves the node's position alone, and likewise for rotations.
        if (!track.positions.empty()) {
            auto [a, b, t] = Around(track.positions, _time);
            node->GetTransform().SetLocalPosition(glm::mix(a->position, b->position, t));
        }
        if (!track.rotations.empty()) {
            auto [a, b, t] = Around(track.rotations, _time);
            node->GetTransform().SetLocalRotation(glm::slerp(a->rotation, b->rotation, t));
        }
    }
}

}  // namespace Engine
