#include "app/ExitCodes.h"
#include "app/StopSignals.h"
#include "app/content/CheckCommand.h"
#include "app/content/ConformCommand.h"
#include "app/content/ContentOptions.h"
#include "app/content/NewCommand.h"
#include "app/content/ProductCheck.h"
#include "app/content/ProductFolder.h"
#include "app/content/PullCommand.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

namespace {

// Runs the chosen command; every alternative of Command has its line here.
struct RunCommand {
    int operator()(const App::Content::HelpRequest& help) const {
        std::fputs(help.text.c_str(), stdout);
        return App::Success;
    }
    int operator()(const App::Content::PullOptions& pull) const {
        // The pull looks at the request and leaves the folder as it was.
        App::StopCleanlyOnSignal();
        return App::Content::RunPull(pull, stdout, ::isatty(STDOUT_FILENO), App::StopRequested());
    }
    int operator()(const App::Content::CheckOptions& check) const {
        if (!check.dir.empty() && App::Content::IsProductFolder(check.dir))
            return App::Content::RunProductCheck(check.dir, stdout);
        return App::Content::RunCheck(check, stdout);
    }
    int operator()(const App::Content::NewOptions& options) const { return App::Content::RunNew(options, stdout); }
    int operator()(const App::Content::ConformOptions& conform) const {
        // The conform looks at the request and leaves no half-written clip.
        App::StopCleanlyOnSignal();
        return App::Content::RunConform(conform, stdout, ::isatty(STDOUT_FILENO), App::StopRequested());
    }
};

}  // namespace

int main(int argc, char** argv) {
    // Clip after clip, the tool takes and frees buffers of the same large sizes (a decoder's
    // pictures, a transfer's buffer): keep them for the next clip instead of giving them back
    // to the system and faulting them in again, a few hundred page faults a clip.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    App::Content::Command command;
    try {
        command = App::Content::ParseCommand(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "video-levels-content: %s\n", e.what());
        return App::BadArguments;
    }
    App::CatchStopSignals();
    try {
        return std::visit(RunCommand{}, command);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "video-levels-content: %s\n", e.what());
        return App::Failure;
    }
}
