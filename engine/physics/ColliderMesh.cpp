/*
 * Builds the flat world-space faces that outline a collider's shape, keeping nothing between
 * calls. ColliderFaces picks the builder by shape: boxes go to AddBox, while spheres and capsules
 * share AddRound, fed with a profile from Hemispheres. The builders work out corners in the
 * object's space, pass them through its transform and hand each face to Finish, which needs the
 * corners in place to set the normal.
 */
#include "engine/physics/ColliderMesh.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

constexpr int RoundSegments = 12;  // around a sphere or capsule
constexpr int MaxCells = 40;       // per side of a box face

// Turns the face's normal outward, away from the shape's centre.
void Finish(ColliderFace& face, Vec3 centre) {
    Vec3 n = glm::cross(face.corners[1] - face.corners[0], face.corners[2] - face.corners[0]);
    // Where corners 0 and 1 meet at a pole, the first triangle has almost no area, so corners 0, 2
    // and 3 can give the normal instead.
    if (glm::length(n) < 1e-9f && face.corners.size() > 3)
        n = glm::cross(face.corners[2] - face.corners[0], face.corners[3] - face.corners[0]);
    Vec3 middle{0, 0, 0};
    for (const Vec3& c : face.corners) middle += c;
    middle /= static_cast<float>(face.corners.size());
    // The corners' winding is not relied on: a normal that points toward the centre is flipped.
    // This works because the shapes are convex around that centre.
    if (glm::dot(n, middle - centre) < 0) n = -n;
    const float length = glm::length(n);
    // A face squashed to no area gets a unit normal straight up instead of a division by zero.
    face.normal = length > 0 ? n / length : Vec3{0, 1, 0};
}

void AddBox(const Collider& collider, const Transform& transform, float cell, std::vector<ColliderFace>& faces) {
    const Vec3 half = collider.Size() * 0.5f;
    const Vec3 scale = glm::abs(transform.LossyScale());
    const Vec3 centre = transform.TransformPoint(collider.Center());
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        // Cells are counted along the scaled side: 4 m with 1.5 m cells gives ceil(2.67) = 3 cells
        // of 1.33 m. A side of zero length still gets one cell, and at the cap of 40 the cells
        // grow larger than asked.
        const int cellsU = std::clamp(static_cast<int>(std::ceil(2 * half[u] * scale[u] / cell)), 1, MaxCells);
        const int cellsV = std::clamp(static_cast<int>(std::ceil(2 * half[v] * scale[v] / cell)), 1, MaxCells);
        for (float side : {-1.0f, 1.0f}) {
            for (int i = 0; i < cellsU; ++i)
                for (int j = 0; j < cellsV; ++j) {
                    ColliderFace face;
                    for (auto [a, b] : {std::pair{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}}) {
                        Vec3 local{0, 0, 0};
                        local[axis] = side * half[axis];
                        local[u] = -half[u] + 2 * half[u] * a / cellsU;
                        local[v] = -half[v] + 2 * half[v] * b / cellsV;
                        face.corners.push_back(transform.TransformPoint(collider.Center() + local));
                    }
                    face.oddCell = (i + j) % 2 == 1;
                    Finish(face, centre);
                    faces.push_back(std::move(face));
                }
        }
    }
}

// A round shape along its axis: rings of (distance from the axis, place along it) from one
// pole to the other, turned round the axis.
void AddRound(const Collider& collider, const Transform& transform, const std::vector<Vec2>& profile,
              std::vector<ColliderFace>& faces) {
    const int axis = collider.Shape() == ColliderShape::Capsule ? collider.Direction() : 1;
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    const Vec3 centre = transform.TransformPoint(collider.Center());
    const auto point = [&](Vec2 ring, int segment) {
        // Segment 12 comes round to segment 0, which closes the ring.
        const float angle = 2 * glm::pi<float>() * static_cast<float>(segment) / RoundSegments;
        Vec3 local{0, 0, 0};
        local[axis] = ring.y;
        local[u] = ring.x * std::cos(angle);
        local[v] = ring.x * std::sin(angle);
        return transform.TransformPoint(collider.Center() + local);
    };
    for (size_t ring = 0; ring + 1 < profile.size(); ++ring)
        for (int s = 0; s < RoundSegments; ++s) {
            ColliderFace face;
            face.corners = {point(profile[ring], s), point(profile[ring], s + 1), point(profile[ring + 1], s + 1),
                            point(profile[ring + 1], s)};
            Finish(face, centre);
            faces.push_back(std::move(face));
        }
}

// Rings run from the low pole to the high one. With 4 bands a capsule has 5 + 5 = 10 rings, the
// middle pair bounding its cylinder; a sphere has 5 + 4 = 9, as a repeated equator would add a
// band of faces with no area.
std::vector<Vec2> Hemispheres(float radius, float halfCylinder) {
    constexpr int Bands = 4;  // per hemisphere
    std::vector<Vec2> profile;
    for (int i = 0; i <= Bands; ++i) {
        const float angle = -glm::half_pi<float>() + glm::half_pi<float>() * i / Bands;
        profile.push_back({radius * std::cos(angle), radius * std::sin(angle) - halfCylinder});
    }
    // A sphere's two halves share the equator.
    for (int i = halfCylinder > 0 ? 0 : 1; i <= Bands; ++i) {
        const float angle = glm::half_pi<float>() * i / Bands;
        profile.push_back({radius * std::cos(angle), radius * std::sin(angle) + halfCylinder});
    }
    return profile;
}

}  // namespace

std::vector<ColliderFace> ColliderFaces(const Collider& collider, float cellMetres) {
    std::vector<ColliderFace> faces;
    const Transform& transform = collider.GetTransform();
    switch (collider.Shape()) {
        case ColliderShape::Box: AddBox(collider, transform, cellMetres, faces); break;
        case ColliderShape::Sphere: AddRound(collider, transform, Hemispheres(collider.Radius(), 0), faces); break;
        case ColliderShape::Capsule: {
            // The height includes both caps: height 2 and radius 0.5 leave 2 / 2 - 0.5 = 0.5 on
            // each side of the centre. A height below twice the radius gives 0, and so a sphere.
            const float halfCylinder = std::max(0.0f, collider.Height() / 2 - collider.Radius());
            AddRound(collider, transform, Hemispheres(collider.Radius(), halfCylinder), faces);
            break;
        }
    }
    return faces;
}

}  // namespace Engine
