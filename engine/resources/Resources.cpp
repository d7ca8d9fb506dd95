#include "engine/resources/Resources.h"

#include "engine/core/Errors.h"

#include <dirent.h>

#include <algorithm>
#include <memory>
#include <string_view>

namespace Engine {

Resources::Resources(std::filesystem::path root) : _root(std::move(root)) {}

std::filesystem::path Resources::FileOf(const std::string& path, const char* extension) const {
    std::filesystem::path relative(path + extension);
    for (const auto& part : relative)
        if (part == ".." || relative.is_absolute())
            throw ArgumentError("resource path leaves the resource folder: " + path, "path");
    return _root / relative;
}

bool Resources::Exists(const std::string& path, const char* extension) const {
    std::error_code ec;
    return std::filesystem::is_regular_file(FileOf(path, extension), ec);
}

std::vector<std::string> Resources::List(const std::string& folder, const char* extension) const {
    std::vector<std::string> names;
    const std::filesystem::path dir = FileOf(folder, "");
    // The plain directory reading: a folder of ten thousand clips is listed at every start,
    // and building a path object for each entry would cost more than reading them.
    std::unique_ptr<DIR, int (*)(DIR*)> stream(opendir(dir.c_str()), closedir);
    if (!stream) return names;
    const std::string_view ext = extension;
    const std::string prefix = folder.empty() ? std::string() : folder + "/";
    while (const dirent* entry = readdir(stream.get())) {
        const std::string_view file = entry->d_name;
        if (file.size() <= ext.size() || !file.ends_with(ext)) continue;
        // As a directory entry's status: a link counts as what it leads to.
        if (entry->d_type != DT_REG) {
            if (entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN) continue;
            std::error_code ec;
            if (!std::filesystem::is_regular_file(dir / entry->d_name, ec)) continue;
        }
        std::string& name = names.emplace_back();
        name.reserve(prefix.size() + file.size() - ext.size());
        name.append(prefix).append(file.substr(0, file.size() - ext.size()));
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace Engine
