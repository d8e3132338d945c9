// Assets as the engine sees them: a loaded thing with the path it was loaded from, and AssetRef<T>, a field
// that names an asset by path ("Audio/Click") and holds it once resolved. Loading itself lives in
// platform/assets; the core only needs a hook to resolve a path while reading or copying fields.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <typeindex>

namespace platform {

class Asset {
 public:
  virtual ~Asset() = default;
  const std::string& Path() const { return _path; }
  void SetPath(std::string path) { _path = std::move(path); }

 private:
  std::string _path;
};

namespace detail {
// Resolves `path` to a loaded asset of dynamic type `type` (nullptr, with `error` set, when it cannot).
using AssetResolver = std::function<Asset*(std::type_index type, std::string_view path, std::string& error)>;
void SetAssetResolver(AssetResolver resolver);
Asset* ResolveAsset(std::type_index type, std::string_view path, std::string& error);
}  // namespace detail

template <class T>
class AssetRef {
 public:
  AssetRef() = default;
  AssetRef(T* asset) : _asset(asset), _path(asset ? asset->Path() : std::string()) {}  // NOLINT
  T* Get() const { return _asset; }
  T* operator->() const { return _asset; }
  explicit operator bool() const { return _asset != nullptr; }
  const std::string& Path() const { return _path; }
  // Resolves `path` now; false (asset left empty, `error` set) when it cannot be loaded.
  bool Resolve(std::string_view path, std::string& error) {
    _path = std::string(path);
    _asset = nullptr;
    if (path.empty()) return true;
    _asset = dynamic_cast<T*>(detail::ResolveAsset(typeid(T), path, error));
    return _asset != nullptr;
  }
  bool operator==(const AssetRef& o) const { return _asset == o._asset && _path == o._path; }

 private:
  T* _asset = nullptr;
  std::string _path;
};

}  // namespace platform
