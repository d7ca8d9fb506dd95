/*
 * Gives the toolkit's settings a loader and a file that both come from the same resources.
 */
#include "game/Scripts/ProjectSettingsSource.h"

#include "engine/resources/Resources.h"
#include "game/Quenby/ToolKit/ProjectSettings.h"

namespace Scripts {

void LoadProjectSettingsFrom(Engine::Resources& resources) {
    using Quenby::ToolKit::ProjectSettings;
    // The lambda captures by reference, so the resources must outlive every call of the loader.
    ProjectSettings::LoadFrom([&resources] { return resources.Load<ProjectSettings>(ProjectSettings::AssetName); },
                              resources.FileOf(ProjectSettings::AssetName, ProjectSettings::Extension));
}

}  // namespace Scripts
