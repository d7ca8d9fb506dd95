#include "engine/resources/Resources.h"

#include "engine/core/Errors.h"

#include <algorithm>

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
    std::error_code ec;
    std::filesystem::path dir = FileOf(folder, "");
    if (!std::filesystem::is_directory(dir, ec)) return names;
    const std::string ext = extension;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (!entry.is_regular_file()) continue;
        std::string file = entry.path().filename().string();
        if (file.size() <= ext.size() || file.compare(file.size() - ext.size(), ext.size(), ext) != 0) continue;
        std::string stem = file.substr(0, file.size() - ext.size());
        names.push_back(folder.empty() ? stem : folder + "/" + stem);
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace Engine
