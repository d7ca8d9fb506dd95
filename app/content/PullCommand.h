#pragma once
#include "app/ExitCodes.h"
#include "app/content/ContentOptions.h"

#include <atomic>
#include <cstdio>

namespace App::Content {

// Fills the clip folder from the online level list (see its --help). Reports on `out`;
// progress bars when `terminal`. Returns once done, or within a second after `stop`
// becomes true (leaving the folder as it was).
int RunPull(const PullOptions& options, std::FILE* out, bool terminal, const std::atomic<bool>& stop);

}  // namespace App::Content
