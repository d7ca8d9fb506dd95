/*
 * Judges a product folder in one run and reports everything found, not just the first error.
 * Findings from product.json and from the folder's other files gather in one list, while the clips
 * are checked on a temporary overlay of the product on the default resources. The clip check
 * prints its own report first; the gathered warnings and errors follow, and either kind of error
 * makes the result Failure.
 */
#include "app/content/ProductCheck.h"

#include "app/ExitCodes.h"
#include "app/content/CheckCommand.h"
#include "app/content/ClipFolder.h"
#include "app/content/ContentOptions.h"
#include "app/content/ProductFolder.h"
#include "app/content/Say.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/DataFile.h"

#include <fmt/format.h>
#include <unistd.h>

namespace App::Content {
namespace {

namespace fs = std::filesystem;

// A data file, or the reason it cannot be used.
std::optional<Engine::DataFile> Load(const fs::path& file, std::string& problem) {
    try {
        // `problem` is set only when nothing is returned. Exceptions other than DataError pass on
        // to the caller.
        return Engine::DataFile::Load(file);
    } catch (const Engine::DataError& e) {
        problem = e.what();
    }
    return std::nullopt;
}

// A folder of its own in the temporary folder, removed with everything in it.
class ScratchFolder {
public:
    // The process id in the name keeps checks that run at the same time apart.
    ScratchFolder() : _path(fs::temp_directory_path() / fmt::format("video-levels-check-{}", ::getpid())) {
        // An earlier process with the same id may have ended without cleaning up. Its links have
        // to go, because making a link that already exists fails.
        fs::remove_all(_path);
        fs::create_directories(_path);
    }
    ~ScratchFolder() {
        // The form with an error code is used because a destructor must not throw. Removal deletes
        // the symbolic links themselves, not the product and default files they point to.
        std::error_code ec;
        fs::remove_all(_path, ec);
    }
    // A copy would remove the folder while the other object still uses it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const fs::path& Path() const { return _path; }

private:
    fs::path _path;
};

void JudgeFiles(const fs::path& dir, const std::string& name, Findings& findings) {
    std::error_code ec;
    const fs::path icon = dir / ProductIconName;
    if (!fs::is_regular_file(icon, ec)) {
        findings.errors.push_back(fmt::format("{}: missing: the menu entry's and the window's icon", icon.string()));
    } else {
        // The tag needn't come first, as an XML declaration or a comment may precede it, but it
        // must lie wholly in the first 4096 bytes: at offset 4092 it is found, at 4093 it is not.
        const std::string start = Engine::AtomicFile::Read(icon).substr(0, 4096);
        if (start.find("<svg") == std::string::npos)
            findings.errors.push_back(fmt::format("{}: not an SVG picture", icon.string()));
    }
    for (const fs::path& file : ProductFiles(dir)) {
        std::string problem;
        // The paths are relative to `dir`, so only the top product.json is passed over, which
        // RunProductCheck has already loaded and reported. One of that name in a subfolder is
        // still read.
        if (file.extension() == ".json" && file != ProductFileName && !Load(dir / file, problem))
            findings.errors.push_back(problem);
    }
    const fs::path settings = dir / "project_settings.json";
    if (!fs::exists(settings, ec)) {
        findings.warnings.push_back(
            fmt::format("no project_settings.json: the game's window keeps the default game's title"));
        return;
    }
    std::string problem;
    // The loop above has already reported a settings file that can't be read, so `problem` is
    // dropped here to avoid naming it twice.
    if (const auto document = Load(settings, problem); document && document->Root().IsObject()) {
        const Engine::DataJson& json = document->Root().Json();
        const auto appName = json.find("AppName");
        // A missing title and one that isn't a text are treated like a different one: a warning,
        // which doesn't stop the build.
        if (appName == json.end() || !appName->is_string() || appName->get<std::string>() != name)
            findings.warnings.push_back(fmt::format(
                "{}: /AppName is not \"{}\": the window's title differs from the menu's", settings.string(), name));
    }
}

}  // namespace

int RunProductCheck(const fs::path& dir, std::FILE* out) {
    Findings findings;
    std::string problem;
    const std::optional<Engine::DataFile> product = Load(dir / ProductFileName, problem);
    std::string name;
    // An unreadable product.json doesn't end the check: the name stays empty, and the files and
    // clips are still judged.
    if (!product) {
        findings.errors.push_back(problem);
    } else {
        const Engine::DataJson& json = product->Root().Json();
        Findings described = JudgeProduct(json);
        for (auto& error : described.errors) findings.errors.push_back(fmt::format("{}: {}", ProductFileName, error));
        for (auto& warning : described.warnings)
            findings.warnings.push_back(fmt::format("{}: {}", ProductFileName, warning));
        if (json.is_object() && json.contains("name") && json["name"].is_string()) name = json["name"];
    }
    Say(out, fmt::format("{}: product {}", dir.string(), name.empty() ? "without a name" : "\"" + name + "\""));
    JudgeFiles(dir, name, findings);

    std::error_code ec;
    // Only a warning, because LayOver then leaves the default clips in place. The folder is tested
    // first so that ListClips is called only on one that exists.
    if (!fs::is_directory(dir / ClipFolderName, ec) || ListClips(dir / ClipFolderName).levels.empty())
        findings.warnings.push_back(fmt::format("{}/{} holds no clips yet: the product plays the default game's",
                                                dir.string(), ClipFolderName));
    // The clips as the built product will hold them: the folder laid over the default resources.
    ScratchFolder laidOver;
    // The overlay consists of links into both folders, so `laidOver` has to live until RunCheck is
    // done.
    LayOver(GamePlaysFolder(), dir, laidOver.Path());
    Say(out, fmt::format("clips of {} laid over the default resources:", dir.string()));
    // Holds an exit code, not a number of clips.
    const int clips = RunCheck(CheckOptions{.dir = laidOver.Path()}, out);

    for (const std::string& warning : findings.warnings) Say(out, "warning: " + warning);
    for (const std::string& error : findings.errors) Say(out, "error: " + error);
    // The two results are kept apart in the message: with faulty clips alone it reads "0 errors in
    // the product and errors in its clips".
    if (!findings.errors.empty() || clips != Success) {
        Say(out, fmt::format("{} errors in the product{}: it cannot be built and played", findings.errors.size(),
                             clips == Success ? "" : " and errors in its clips"));
        return Failure;
    }
    Say(out, fmt::format("the product can be built and played ({} warnings)", findings.warnings.size()));
    return Success;
}

}  // namespace App::Content
