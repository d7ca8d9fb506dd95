/*
 * Starts a product folder from the command's options, filling what they leave out from the
 * environment, the game's name or fixed texts. The description is composed in memory and judged by
 * JudgeProduct first; files are written only when it has no errors. Its warnings are kept until
 * the folder is there and printed before the next steps.
 */
#include "app/content/NewCommand.h"

#include "app/ExitCodes.h"
#include "app/content/ClipFolder.h"
#include "app/content/ContentOptions.h"
#include "app/content/ProductFolder.h"
#include "app/content/Say.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/DataFile.h"

#include <fmt/format.h>

#include <cctype>
#include <cstdlib>
#include <functional>
#include <iterator>

namespace App::Content {
namespace {

namespace fs = std::filesystem;

// An unset variable and an empty one look the same to the callers, which test only for empty().
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// A plain icon to start from: the name's first letter on a colour picked by the name.
std::string StarterIcon(const std::string& name) {
    constexpr const char* Colours[] = {"#2f5fb3", "#b3412f", "#2f8f5f", "#7a3fb3", "#b3872f", "#2f8fa3"};
    // The remainder keeps the index within the six colours: a hash of 13 gives 13 % 6 = 1, the
    // second one. A name keeps its colour as long as the standard library hashes it alike.
    const char* colour = Colours[std::hash<std::string>{}(name) % std::size(Colours)];
    // The character is made unsigned because std::isalnum is undefined for negative values, which
    // bytes of non-ASCII letters can be.
    const unsigned char first = name.empty() ? 'G' : static_cast<unsigned char>(name.front());
    // "my game" gives M and "9 Lives" gives 9, while a name starting with punctuation gives G. As
    // only a letter or digit gets through, nothing in the SVG text needs escaping.
    const std::string letter(1, std::isalnum(first) ? static_cast<char>(std::toupper(first)) : 'G');
    return fmt::format(R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 256 256">
  <rect x="16" y="16" width="224" height="224" rx="44" fill="{0}"/>
  <text x="128" y="176" font-family="DejaVu Sans, sans-serif" font-weight="bold" font-size="150"
        text-anchor="middle" fill="#ffffff">{1}</text>
</svg>
)svg",
                       colour, letter);
}

// A path that doesn't exist yet counts as empty, since the folder can be made there; a plain file
// at that path does not.
bool Empty(const fs::path& dir) {
    std::error_code ec;
    return !fs::exists(dir, ec) || (fs::is_directory(dir, ec) && fs::is_empty(dir, ec));
}

}  // namespace

int RunNew(const NewOptions& options, std::FILE* out) {
    if (!Empty(options.dir)) {
        Say(out,
            fmt::format("new: {} already exists and is not an empty folder: nothing written", options.dir.string()));
        return Failure;
    }
    // The option wins, then the Debian packaging variables, then a placeholder. With DEBEMAIL set
    // but no DEBFULLNAME, a game "My Game" is maintained by "My Game developers" at that address.
    // The placeholder fits the field's pattern but draws a warning from JudgeProduct.
    const std::string maintainer =
        !options.maintainer.empty() ? options.maintainer
        : !Env("DEBEMAIL").empty()
            ? fmt::format("{} <{}>", Env("DEBFULLNAME").empty() ? options.name + " developers" : Env("DEBFULLNAME"),
                          Env("DEBEMAIL"))
            : options.name + " developers <maintainer@example.org>";
    // For the name "My Game" the derived id is "org.example.MyGame" and the derived program
    // "my-game".
    Engine::DataJson product = {
        {"id", options.id.empty() ? IdFor(options.name) : options.id},
        {"name", options.name},
        {"executable", options.executable.empty() ? ExecutableFor(options.name) : options.executable},
        {"version", "1.0.0"},
        {"summary", options.summary.empty() ? "Play through levels made of video clips" : options.summary},
        {"description", fmt::format("{} is a game whose levels are video clips.", options.name)},
        {"maintainer", maintainer},
    };
    // The same rules as `check` and the build: refuse what they would.
    const Findings findings = JudgeProduct(product);
    // Comes before the first write, so a refused field leaves no half-made folder that the next
    // run would refuse as not empty.
    if (!findings.errors.empty()) {
        for (const std::string& error : findings.errors) Say(out, fmt::format("new: {}: {}", ProductFileName, error));
        Say(out, "new: nothing written; give the field as an option (see new --help)");
        return Failure;
    }

    const fs::path resources = GamePlaysFolder();
    // Loaded ahead of the writes as well, so default settings that can't be read stop the command
    // while the folder is untouched. Only the title changes; the other settings keep their
    // defaults.
    Engine::DataJson settings = Engine::DataFile::Load(resources / "project_settings.json").Root().Json();
    settings["AppName"] = options.name;

    Engine::AtomicFile::Write(options.dir / ProductFileName, product.dump(2) + "\n");
    Engine::AtomicFile::Write(options.dir / ProductIconName, StarterIcon(options.name));
    Engine::AtomicFile::Write(options.dir / "project_settings.json", settings.dump(2) + "\n");
    Engine::AtomicFile::Write(options.dir / "config.json", Engine::AtomicFile::Read(resources / "config.json"));
    fs::create_directories(options.dir / ClipFolderName);

    const std::string dir = options.dir.string();
    Say(out, fmt::format("new: started the product \"{}\" in {} (program {})", options.name, dir,
                         product["executable"].get<std::string>()));
    for (const std::string& warning : findings.warnings)
        Say(out, fmt::format("warning: {}: {}", ProductFileName, warning));
    Say(out, "next:");
    Say(out, fmt::format("  1. edit {0}/{1} (id, summary, description, maintainer) and replace {0}/{2}", dir,
                         ProductFileName, ProductIconName));
    Say(out, fmt::format("  2. put your clips in {0}/{1} as Level_1.mp4, Level_2.mp4, ..., or set ConfigUrl in\n"
                         "     {0}/config.json and run: video-levels-content pull --config {0}/config.json --into {0}",
                         dir, ClipFolderName));
    Say(out, fmt::format("  3. video-levels-content check {}", dir));
    // The path is made absolute because cmake may be run from another folder. Normalising drops
    // the "." parts: "./my-game" given in /work becomes "/work/my-game".
    Say(out, fmt::format("  4. cmake --preset product -DVL_PRODUCT={0} && cmake --build --preset product"
                         " && (cd build/product && cpack -G DEB)",
                         fs::absolute(options.dir).lexically_normal().string()));
    return Success;
}

}  // namespace App::Content
