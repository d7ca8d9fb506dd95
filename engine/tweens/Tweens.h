#pragma once
#include "engine/core/Math.h"
#include "engine/tweens/Tweener.h"

namespace Engine {

class AlphaGroup;
class Transform;

// The tweens the game uses, on the current runtime's tweener. Each starts from the
// target's value at the time of the call.
namespace Tweens {

TweenHandle Fade(AlphaGroup& group, float to, float seconds);
TweenHandle Scale(Transform& transform, Vec3 to, float seconds);

}  // namespace Tweens
}  // namespace Engine
