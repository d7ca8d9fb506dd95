#pragma once

namespace Engine {
class Resources;
}

namespace Scripts {

// The toolkit's project settings are read from, and cached in, these resources until the
// process-wide state is reset. The start-up calls it once its engine exists.
void LoadProjectSettingsFrom(Engine::Resources& resources);

}  // namespace Scripts
