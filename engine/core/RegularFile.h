#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace Engine {

struct RegularFileRead {
    std::optional<std::string> content;  // set when read
    std::string problem;                 // why not: "cannot be read (...)", "is a folder", "is a FIFO"...
    bool missing = false;                // no such file (problem says so too)
    bool notRegular = false;             // a folder, a FIFO, a device... (problem says which)
    bool tooLarge = false;               // a regular file beyond the bound (problem says so too)
};

// Reads a regular file of at most `maxBytes`. A FIFO, a device or a folder is never read:
// opening does not wait for a writer and the kind is checked on what was opened.
RegularFileRead ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes);

// "1 MiB", "512 KiB", "300 bytes": a bound as a message gives it.
std::string ByteSizeText(std::size_t bytes);

}  // namespace Engine
