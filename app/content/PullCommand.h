#pragma once
#include "app/content/ContentOptions.h"

#include <atomic>
#include <cstdio>

namespace App::Content {

// Exit codes of the content commands.
enum ExitCode { Success = 0, Failure = 1, BadArguments = 64, Interrupted = 130 };

// Fills the clip folder from the online level list (see PullUsage). Reports on `out`;
// progress bars when `terminal`. Returns once done, or within a second after `stop`
// becomes true (leaving the folder as it was).
int RunPull(const PullOptions& options, std::FILE* out, bool terminal, const std::atomic<bool>& stop);

}  // namespace App::Content
