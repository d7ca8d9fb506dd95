#pragma once
#include "app/content/ConformSettings.h"

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

namespace App::Content {

// `pull`: fill a clip folder from the online level list.
struct PullOptions {
    std::filesystem::path config;  // empty: the config document of the game's resource folder
    std::filesystem::path into;    // a packed resource folder; empty: GamePlaysFolder()
    int jobs = 4;                  // downloads at a time
    bool conform = false;          // make each new clip fit the game before it is put in place
    ConformSettings conformSettings;
};

// `check`: read a clip folder as the game will.
struct CheckOptions {
    std::filesystem::path dir;  // a product folder, a resource folder holding "Balance", or a "Balance" folder;
                                // empty: GamePlaysFolder()
};

// `new`: start a product folder.
struct NewOptions {
    std::filesystem::path dir = {};  // must not exist yet, or be empty
    std::string name = {};           // the game's name, required
    std::string id = {};             // empty: from the name, under the placeholder domain
    std::string executable = {};     // empty: from the name ("My Game" -> "my-game")
    std::string summary = {};        // empty: a generic line the maker should replace
    std::string maintainer = {};     // empty: $DEBFULLNAME <$DEBEMAIL>, else a placeholder
};

// What to print instead of running a command: the help or the version.
struct HelpRequest {
    std::string text;
};

// One alternative per command. A new command adds its options here, declares them in
// ContentOptions.cpp's command table and runs from main.cpp.
using Command = std::variant<HelpRequest, PullOptions, CheckOptions, NewOptions, ConformOptions>;

// The resource folder whose Balance folder this build or installation of the game plays.
std::filesystem::path GamePlaysFolder();

// Parses the arguments after the program name; no command is a request for help. Fails
// with std::invalid_argument whose message is one line saying what is wrong.
Command ParseCommand(const std::vector<std::string>& args);

}  // namespace App::Content
