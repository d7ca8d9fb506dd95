#pragma once

namespace Quenby::ToolKit {

// Marks a field whose value comes from an asset of the scene (a marker with no members,
// listed in a type's field descriptions; see TypeExtensions).
struct FromSceneAssetAttribute {};

}  // namespace Quenby::ToolKit
