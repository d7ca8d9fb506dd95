#pragma once
#include "engine/core/Math.h"

#include <vector>

namespace Engine {

class Collider;

// One flat face of a collider's outline in world space: its corners in order round the
// edge, its outward normal, and which cell of a checker it is on a large face.
struct ColliderFace {
    std::vector<Vec3> corners;
    Vec3 normal;
    bool oddCell = false;
};

// The faces of a collider's shape as its object is placed now: a box's six sides cut
// into cells of at most `cellMetres`, a sphere or capsule as bands of flat faces.
std::vector<ColliderFace> ColliderFaces(const Collider& collider, float cellMetres = 1.5f);

}  // namespace Engine
