#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>

namespace pawline {

/// Shared assets by type and resource path: physics materials, sound clips, templates. Each kind has a
/// loader registered once; an asset is loaded on first use and shared by everything that names it, so a
/// change to a physics material reaches every collider using it.
class AssetCache {
public:
    /// Loads the asset at a resource path; returns nullptr and fills error when it cannot.
    template <class T>
    using Loader = std::function<std::shared_ptr<T>(const std::string& path, std::string& error)>;

    template <class T>
    void addKind(const std::string& kindName, Loader<T> loader) {
        kinds_[std::type_index(typeid(T))] =
            Kind{kindName, [loader = std::move(loader)](const std::string& path, std::string& error) {
                     return std::static_pointer_cast<void>(loader(path, error));
                 }};
    }

    template <class T>
    std::shared_ptr<T> load(const std::string& path, std::string& error) {
        return std::static_pointer_cast<T>(load(std::type_index(typeid(T)), path, error));
    }

    std::shared_ptr<void> load(std::type_index type, const std::string& path, std::string& error) {
        auto kind = kinds_.find(type);
        if (kind == kinds_.end()) {
            error = std::string("no loader for assets of type ") + type.name();
            return nullptr;
        }
        auto key = std::make_pair(type, path);
        if (auto it = cache_.find(key); it != cache_.end()) return it->second;
        auto asset = kind->second.load(path, error);
        if (asset) cache_[key] = asset;
        return asset;
    }

    /// Puts an asset made in code under a path, so files can name it.
    template <class T>
    void put(const std::string& path, std::shared_ptr<T> asset) {
        cache_[std::make_pair(std::type_index(typeid(T)), path)] = std::move(asset);
    }

    /// Drops every cached asset of one kind; the next load reads it again. Holders keep their copies.
    template <class T>
    void forget() {
        const std::type_index type(typeid(T));
        for (auto it = cache_.begin(); it != cache_.end();)
            it = it->first.first == type ? cache_.erase(it) : std::next(it);
    }

    std::string kindName(std::type_index type) const {
        auto it = kinds_.find(type);
        return it == kinds_.end() ? std::string("asset") : it->second.name;
    }

private:
    struct Kind {
        std::string name;
        std::function<std::shared_ptr<void>(const std::string&, std::string&)> load;
    };
    std::map<std::type_index, Kind> kinds_;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache_;
};

}  // namespace pawline
