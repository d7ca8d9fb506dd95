/*
 * Makes one conform job a level, runs the jobs together and sorts their outcomes by level into
 * files or failures.
 */
#include "app/content/PullConform.h"

#include "app/content/ClipFolder.h"
#include "app/content/ConformJob.h"
#include "app/content/Say.h"

#include <fmt/format.h>

#include <memory>
#include <vector>

namespace App::Content {

bool ConformLevels(const std::map<int, std::filesystem::path>& sources, const std::filesystem::path& staging,
                   const ConformSettings& settings, std::FILE* out, bool terminal, const std::atomic<bool>& stop,
                   ConformedLevels& made) {
    // Nothing to conform counts as success, without a message.
    if (sources.empty()) return true;
    std::vector<std::unique_ptr<ConformJob>> jobs;
    std::vector<int> levels;
    // Both vectors grow together, so index i means the same level in each; the jobs themselves are
    // given no level number.
    for (const auto& [level, source] : sources) {
        jobs.push_back(std::make_unique<ConformJob>(source, staging / (LevelName(level) + ".conformed.mp4")));
        levels.push_back(level);
    }
    const int parallel = ConformParallel(0, jobs.size());
    Say(out, fmt::format("conforming {} levels, {} at a time", jobs.size(), parallel));
    RunConformJobs(jobs, parallel, settings, out, terminal, stop);
    // A stop returns before made is filled, even if some jobs had finished.
    if (stop) return false;
    for (size_t i = 0; i < jobs.size(); ++i) {
        if (jobs[i]->Current() == ConformJob::State::Done) made.files[levels[i]] = jobs[i]->target;
        else made.failures[levels[i]] = "cannot be conformed: " + jobs[i]->failure;
    }
    return true;
}

}  // namespace App::Content
