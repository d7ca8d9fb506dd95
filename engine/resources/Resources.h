#pragma once
#include <filesystem>
#include <map>
#include <memory>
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
// and may fail with an Engine::Error whose message names the file.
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
        if (!Exists(path, T::Extension)) return nullptr;
        std::shared_ptr<T> asset = T::LoadResource(*this, path, FileOf(path, T::Extension));
        _cache[key] = asset;
        return asset;
    }

    template <typename T>
    std::vector<std::shared_ptr<T>> LoadAll(const std::string& folder) {
        std::vector<std::shared_ptr<T>> assets;
        for (const auto& path : List(folder, T::Extension))
            if (auto asset = Load<T>(path)) assets.push_back(std::move(asset));
        return assets;
    }

    void ClearCache() { _cache.clear(); }

private:
    std::filesystem::path _root;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> _cache;
};

}  // namespace Engine
