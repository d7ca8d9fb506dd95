/*
 * Paints the world's colliders as flat polygons without a depth buffer. The constructor registers
 * Draw as a renderer layer, and the destructor removes it. For each picture Draw gathers the
 * colliders of active objects, drops faces turned away, clips the rest to the near plane, projects
 * and shades them, and then paints far faces before near ones.
 */
#include "engine/camera/ColliderView.h"

#include "engine/camera/Camera.h"
#include "engine/core/Errors.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderMesh.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Painter.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace Engine {
namespace {

const Vec3 LightDirection = glm::normalize(Vec3{0.35f, 0.85f, -0.4f});  // towards the light

struct ScreenFace {
    std::vector<Vec2> points;
    float depth;  // mean distance in front of the camera, metres
    Color color;
};

// An inactive object ends the descent, so its whole subtree is left out. Disabled colliders are
// collected too, because Draw outlines them.
void CollectColliders(const SceneObject& object, std::vector<const Collider*>& found) {
    if (!object.ActiveInHierarchy()) return;
    for (const Collider* collider : object.GetComponents<Collider>()) found.push_back(collider);
    for (int i = 0; i < object.ChildCount(); ++i) CollectColliders(*object.Child(i), found);
}

// The part of a polygon (in the camera's space) in front of the near plane z = -near.
std::vector<Vec3> ClipToNear(const std::vector<Vec3>& polygon, float near) {
    std::vector<Vec3> kept;
    // Walks the edges in order, keeping corners in front and adding a point wherever an edge
    // crosses the plane. A triangle with one corner behind becomes a quad; a polygon wholly behind
    // gives an empty list.
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Vec3& a = polygon[i];
        const Vec3& b = polygon[(i + 1) % polygon.size()];
        const bool aIn = -a.z >= near, bIn = -b.z >= near;
        if (aIn) kept.push_back(a);
        if (aIn != bIn) {
            // The two ends lie on different sides, so b.z - a.z is not 0. With near 0.3, a.z =
            // -1.3 and b.z = 0.7, t is 1.0 / 2.0 = 0.5.
            const float t = (-near - a.z) / (b.z - a.z);
            kept.push_back(a + (b - a) * t);
        }
    }
    return kept;
}

Color Shade(Color base, Vec3 normal, bool oddCell) {
    // For a unit normal the light runs from 0.45 on sides turned away to 1 when facing the light,
    // so no face goes black.
    const float light = 0.45f + 0.55f * std::max(0.0f, glm::dot(normal, LightDirection));
    const float cell = oddCell ? 0.88f : 1.0f;
    return {base.r * light * cell, base.g * light * cell, base.b * light * cell, base.a};
}

}  // namespace

ColliderView& ColliderView::Start(Runtime& runtime) {
    // Checked here because the constructor uses the renderer without testing for null.
    if (!Renderer::Find(runtime)) throw InvalidOperationError("the collider view needs a started renderer");
    return runtime.AttachNew<ColliderView>(runtime);
}

ColliderView::ColliderView(Runtime& runtime) : _runtime(runtime) {
    _layer = Renderer::Find(runtime)->AddLayer(LayerOrder, [this](Painter& painter) { Draw(painter); });
}

ColliderView::~ColliderView() {
    // The renderer may be gone before the view. If it is still there, the layer must go, since its
    // callback holds this object.
    if (Renderer* renderer = Renderer::Find(_runtime)) renderer->RemoveLayer(_layer);
}

void ColliderView::Draw(Painter& painter) {
    Renderer& renderer = *Renderer::Find(_runtime);
    const Vec2 size{static_cast<float>(renderer.DesignWidth()), static_cast<float>(renderer.DesignHeight())};
    painter.FillRect({0, 0, size.x, size.y}, sky);
    _filled = _outlined = 0;
    World& world = _runtime.GetWorld();
    const Camera* camera = world.FindFirst<Camera>();
    // Without a camera the picture is plain sky and both counts stay 0.
    if (!camera) return;
    const Mat4 view = camera->View();
    const Mat4 projection = camera->Projection(size.x / size.y);
    const Vec3 eye = camera->GetTransform().Position();

    std::vector<const Collider*> colliders;
    for (int i = 0; i < world.RootCount(); ++i) CollectColliders(*world.Root(i), colliders);

    std::vector<ScreenFace> scenery, bodies, outlines;
    for (const Collider* collider : colliders) {
        const RigidBody* body = collider->Object().GetComponent<RigidBody>();
        const bool filled = collider->Enabled();
        // The local list named scenery hides the colour member, hence the this->.
        const Color base = !body ? this->scenery : body->IsKinematic() ? kinematicBody : dynamicBody;
        for (const ColliderFace& face : ColliderFaces(*collider)) {
            // The eye must be on the side the normal points to; any corner serves, as they share
            // the face's plane. Outlined colliders skip the test and show their far sides too.
            if (filled && glm::dot(face.normal, eye - face.corners[0]) <= 0) continue;  // facing away
            std::vector<Vec3> inView;
            for (const Vec3& corner : face.corners) inView.push_back(Vec3(view * Vec4(corner, 1)));
            inView = ClipToNear(inView, camera->NearPlane());
            // Clipping may leave too few points: a fill needs three, a line two.
            if (inView.size() < (filled ? 3u : 2u)) continue;
            ScreenFace screen{{}, 0, filled ? Shade(base, face.normal, face.oddCell && !body) : outline};
            for (const Vec3& p : inView) {
                const Vec4 clip = projection * Vec4(p, 1);
                // Clipping came first, so clip.w is at least the near distance and the division
                // cannot hit 0 or flip a point.
                screen.points.push_back({(clip.x / clip.w + 1) * 0.5f * size.x, (1 - clip.y / clip.w) * 0.5f * size.y});
                // Adds up to the mean: corners 2, 4 and 6 metres away give 4.
                screen.depth += -p.z / static_cast<float>(inView.size());
            }
            (filled ? (body ? bodies : scenery) : outlines).push_back(std::move(screen));
        }
    }
    // Nearer faces are painted later and cover farther ones. One mean depth per face only
    // approximates the true order where large faces overlap.
    const auto farFirst = [](const ScreenFace& a, const ScreenFace& b) { return a.depth > b.depth; };
    for (auto* list : {&scenery, &bodies}) {
        std::sort(list->begin(), list->end(), farFirst);
        for (const ScreenFace& face : *list) painter.FillPolygon(face.points, face.color);
        _filled += static_cast<int>(list->size());
    }
    for (const ScreenFace& face : outlines) painter.DrawPolyline(face.points, face.color, true);
    _outlined = static_cast<int>(outlines.size());
}

}  // namespace Engine
