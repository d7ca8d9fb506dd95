/*
 * Starts fades and scales on the tweener of the target's own runtime, blending linearly because
 * the tweener has already eased `t`. A new tween does not stop an earlier one on the same target:
 * both write each frame, and the later one has the last word.
 */
#include "engine/tweens/Tweens.h"

#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/AlphaGroup.h"

namespace Engine::Tweens {

TweenHandle Fade(AlphaGroup& group, float to, float seconds) {
    const float from = group.Alpha();
    // Weak, as the group may be destroyed mid-fade; the tweener asks Alive() before each Get().
    WeakRef<AlphaGroup> target = group.Weak<AlphaGroup>();
    return Tweener::Of(group.Object().GetWorld().Owner())
        .Start(
            seconds, [target, from, to](float t) { target.Get()->SetAlpha(from + (to - from) * t); },
            [target] { return target.Alive(); });
}

TweenHandle Scale(Transform& transform, Vec3 to, float seconds) {
    const Vec3 from = transform.LocalScale();
    // The raw transform pointer below is used only while this owner is alive.
    WeakRef<SceneObject> owner = transform.Object().Weak();
    Transform* target = &transform;
    return Tweener::Of(transform.Object().GetWorld().Owner())
        .Start(
            seconds, [target, from, to](float t) { target->SetLocalScale(from + (to - from) * t); },
            [owner] { return owner.Alive(); });
}

}  // namespace Engine::Tweens
