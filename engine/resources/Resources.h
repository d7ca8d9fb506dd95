#pragma once
#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <typeindex>
#include <vector>

namespace Engine {

// The folder of data packed with the game. Assets are named by their path relative to
// the folder, with '/' separators and without extension ("Balance/Level_1").
//
// A resource type T provides
//   static constexpr const char* Extension;   // ".json", ".mp4", ...
//   static std::shared_ptr<T> LoadResource(Resources&, const std::string& path, const std::filesystem::path& file);
// and may fail with an Engine::Error whose message names the file. A type packed in
// several formats provides `static constexpr std::array<const char*, N> Extensions`
// instead: an asset is the first of its files in that order.
class Resources {
public:
    explicit Resources(std::filesystem::path root);

    const std::filesystem::path& Root() const { return _root; }

    // The file of an asset; a path that leaves the folder is an ArgumentError.
    std::filesystem::path FileOf(const std::string& path, const char* extension) const;
    bool Exists(const std::string& path, const char* extension) const;
    // The assets with that extension directly inside `folder`, sorted by name.
    std::vector<std::string> List(const std::string& folder, const char* extension) const;

    // Loaded once and cached. Null when the file does not exist.
    template <typename T>
    std::shared_ptr<T> Load(const std::string& path) {
        auto key = std::make_pair(std::type_index(typeid(T)), path);
        if (auto it = _cache.find(key); it != _cache.end()) return std::static_pointer_cast<T>(it->second);
        for (const char* extension : ExtensionsOf<T>()) {
            if (!Exists(path, extension)) continue;
            std::shared_ptr<T> asset = T::LoadResource(*this, path, FileOf(path, extension));
            _cache[key] = asset;
            return asset;
        }
        return nullptr;
    }

    template <typename T>
    std::vector<std::shared_ptr<T>> LoadAll(const std::string& folder) {
        std::vector<std::string> paths;
        for (const char* extension : ExtensionsOf<T>())
            for (auto& path : List(folder, extension)) paths.push_back(std::move(path));
        std::sort(paths.begin(), paths.end());
        paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
        std::vector<std::shared_ptr<T>> assets;
        for (const auto& path : paths)
            if (auto asset = Load<T>(path)) assets.push_back(std::move(asset));
        return assets;
    }

    void ClearCache() { _cache.clear(); }

private:
    template <typename T>
    static std::span<const char* const> ExtensionsOf() {
        if constexpr (requires { T::Extensions; }) {
            return T::Extensions;
        } else {
            static constexpr const char* one[] = {T::Extension};
            return one;
        }
    }

    std::filesystem::path _root;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> _cache;
};

}  // namespace Engine
