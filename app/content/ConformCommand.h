#pragma once
#include "app/content/ConformSettings.h"

#include <atomic>
#include <cstdio>

namespace App::Content {

// Conforms every input clip into `options.into` under its own name with ".mp4", several
// at a time, each result replacing the old one whole when it is done; the sources are
// only read. Reports on `out`, with progress bars when `terminal`. Returns 0 when every
// clip was conformed, 1 when any failed, 130 within a second after `stop` becomes true
// (the clips not finished by then left as they were).
int RunConform(const ConformOptions& options, std::FILE* out, bool terminal, const std::atomic<bool>& stop);

}  // namespace App::Content
