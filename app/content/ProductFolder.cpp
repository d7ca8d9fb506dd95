/*
 * Holds the rules of a product folder: which files belong to it, what its description may say, and
 * how it covers the default resources. JudgeProduct goes through a table of fields for the form of
 * each value, then compares fields with one another. ExecutableFor and IdFor derive values from a
 * game's name that are meant to pass that table. LayOver uses ProductFiles on both folders, so
 * hidden files are left out of either.
 */
#include "app/content/ProductFolder.h"

#include "app/content/ClipFolder.h"

#include <fmt/format.h>

#include <cctype>
#include <regex>
#include <set>

namespace App::Content {

const char* const ProductFileName = "product.json";
const char* const ProductIconName = "icon.svg";

namespace fs = std::filesystem;

namespace {

// The final dot matters, since this is both the start of the ids IdFor makes and the prefix
// JudgeProduct warns about: "org.example.MyGame" matches, "org.examples.MyGame" does not.
constexpr const char* PlaceholderDomain = "org.example.";

// `pattern` has to match the whole value, not a part of it. `expected` is worded to end a sentence
// such as "/version: "x" is not ...", so a new entry should read well there.
struct Field {
    const char* key;
    bool required;
    const char* pattern;  // what a valid value matches; empty: any single line
    const char* expected;
};

// The same fields and patterns as the build's.
const Field Fields[] = {
    {"id", true, R"([A-Za-z][A-Za-z0-9_]*(\.[A-Za-z][A-Za-z0-9_]*)+)",
     "a reverse domain name such as \"org.example.MyGame\" (letters, digits, _)"},
    {"name", true, "", "the game's name"},
    {"executable", true, "[a-z][a-z0-9-]*[a-z0-9]",
     "a program name of lower-case letters, digits and '-', such as \"my-game\""},
    {"version", false, R"([0-9][A-Za-z0-9.+~]*)", "a version starting with a digit, such as \"1.0.2\""},
    {"summary", true, R"(.*[^.])", "one line, without a final '.'"},
    {"description", false, "", "a paragraph"},
    {"maker", false, "", "who made the game"},
    {"maintainer", true, R"([^<>]+ <[^<>@ ]+@[^<> ]+>)", "\"Name <email@address>\""},
    {"homepage", false, R"(https?://.+)", "an http or https address"},
    {"license", false, R"([A-Za-z0-9.+-]+( (AND|OR) [A-Za-z0-9.+-]+)*)",
     "an SPDX licence, such as \"CC-BY-4.0\" (default \"LicenseRef-proprietary\")"},
};

void Link(const fs::path& target, const fs::path& link) {
    fs::create_directories(link.parent_path());
    // The target is made absolute because a relative one would be looked up from the link's own
    // folder. An existing `link` makes this throw, so each path may be linked only once.
    fs::create_symlink(fs::absolute(target), link);
}

}  // namespace

// Gives paths relative to `dir`, such as "art/logo.png", in no particular order. `dir` must exist,
// or the iterator throws. A link to a folder is neither listed nor entered.
std::vector<fs::path> ProductFiles(const fs::path& dir) {
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(dir); it != fs::recursive_directory_iterator(); ++it) {
        if (it->path().filename().string().starts_with(".")) {
            // Skipping a hidden folder's entry alone would still walk its contents; this keeps the
            // iterator from going down into it.
            if (it->is_directory()) it.disable_recursion_pending();
            continue;
        }
        if (!it->is_directory()) files.push_back(it->path().lexically_relative(dir));
    }
    return files;
}

bool IsProductFolder(const fs::path& dir) {
    std::error_code ec;
    return fs::is_regular_file(dir / ProductFileName, ec);
}

// Reports at most one error of form for each field and ignores keys the table doesn't know. Errors
// make callers refuse the product, warnings don't.
Findings JudgeProduct(const Engine::DataJson& product) {
    Findings findings;
    if (!product.is_object()) {
        findings.errors.push_back("/: a JSON object is expected");
        return findings;
    }
    for (const Field& field : Fields) {
        const auto it = product.find(field.key);
        if (it == product.end()) {
            if (field.required)
                findings.errors.push_back(fmt::format("/{}: missing; {} is expected", field.key, field.expected));
            continue;
        }
        if (!it->is_string()) {
            findings.errors.push_back(fmt::format("/{}: a text is expected ({})", field.key, field.expected));
            continue;
        }
        const std::string value = it->get<std::string>();
        // A field that is present must not be empty, even an optional one: "homepage": "" is an
        // error, while leaving the key out is fine.
        const bool oneLine = !value.empty() && value.find('\n') == std::string::npos;
        if (!oneLine || (*field.pattern && !std::regex_match(value, std::regex(field.pattern))))
            findings.errors.push_back(fmt::format("/{}: \"{}\" is not {}", field.key, value, field.expected));
    }
    // Gives an empty text for a missing field or one of another type, so the comparisons below
    // don't fail on what the loop has already reported.
    const auto text = [&](const char* key) {
        const auto it = product.find(key);
        return it != product.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    if (IsSampleGameProgram(text("executable")))
        findings.errors.push_back(
            fmt::format("/executable: \"{}\" is the sample game's program: the two could not be installed side by side",
                        text("executable")));
    // The summary may not end in '.', so the description is also compared with one added: "Jump
    // and run" and "Jump and run." count as the same.
    if (!text("description").empty() &&
        (text("description") == text("summary") || text("description") == text("summary") + "."))
        findings.errors.push_back("/description: repeats the summary: package tools refuse a package whose does");
    if (text("id").starts_with(PlaceholderDomain))
        findings.warnings.push_back(
            fmt::format("/id: \"{}\" is under the placeholder domain: use one you own", text("id")));
    if (text("maintainer").find("@example.") != std::string::npos)
        findings.warnings.push_back("/maintainer: the address is a placeholder: the package names it as the contact");
    if (text("summary").size() > 80)
        findings.warnings.push_back("/summary: longer than 80 characters: menus and package lists cut it");
    return findings;
}

// Each run of other characters becomes one '-', with none at either end: "My  Game!" gives
// "my-game". A name that doesn't start with a letter gets a prefix, so "2048" gives "game-2048".
// "!!!" leaves nothing, becomes "game-" and is trimmed to "game"; that last trimming can't empty
// the text, as it starts with a letter by then.
std::string ExecutableFor(std::string_view name) {
    std::string executable;
    for (const char c : name) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            executable += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        else if (!executable.empty() && executable.back() != '-') executable += '-';
    }
    while (!executable.empty() && executable.back() == '-') executable.pop_back();
    // A program name starts with a letter.
    if (executable.empty() || !std::isalpha(static_cast<unsigned char>(executable.front())))
        executable = "game-" + executable;
    while (executable.back() == '-') executable.pop_back();
    return executable;
}

// Joins the words with a capital at the start of each: "my cool game" gives
// "org.example.MyCoolGame". The pattern wants a letter after the dot, so "2048" becomes "Game2048"
// and an empty name "Game".
std::string IdFor(std::string_view name) {
    std::string last;
    bool upper = true;
    for (const char c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            upper = true;
            continue;
        }
        // Only a word's first character is raised, the others keep their case: "myGAME rocks"
        // becomes "MyGAMERocks".
        last += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        upper = false;
    }
    if (last.empty() || !std::isalpha(static_cast<unsigned char>(last.front()))) last = "Game" + last;
    return PlaceholderDomain + last;
}

bool IsSampleGameProgram(std::string_view executable) {
    return executable == "video-levels" || executable == "video-levels-content";
}

// The product's files are linked first, because what it brings decides which defaults are left
// out. `into` must not yet hold any of the paths to be linked.
void LayOver(const fs::path& defaults, const fs::path& product, const fs::path& into) {
    std::set<fs::path> replaced;
    bool ownLevels = false;
    for (const fs::path& file : ProductFiles(product)) {
        if (file == ProductFileName || file == ProductIconName) continue;
        replaced.insert(file);
        // One file in the product's clip folder is enough to drop all the default clips, so the
        // two sets of levels never mix: a product with just Level_1.mp4 has one level, however
        // many the defaults have. An empty clip folder lists no files and so keeps the defaults.
        if (*file.begin() == ClipFolderName) ownLevels = true;
        Link(product / file, into / file);
    }
    for (const fs::path& file : ProductFiles(defaults)) {
        if (replaced.contains(file) || (ownLevels && *file.begin() == ClipFolderName)) continue;
        Link(defaults / file, into / file);
    }
}

}  // namespace App::Content
