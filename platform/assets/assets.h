// Content loading, addressed like an engine's resources folder: by path under the content root without the
// extension ("Prefabs/View/TipsPanel", "DataAssets/LanguageConfig"). Kinds: templates (*.prefab.json, loaded as
// Object trees that never wake), scenes (*.scene.json, by build index from Scenes/build.json), data assets
// (*.asset.json), text assets (*.txt), and whatever the media layers register (sounds, sprites, pictures...).
// A failed load logs one error naming the file and the JSON path of the fault, and fails only that request.
// Main thread only.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/asset.h"
#include "platform/core/object.h"
#include "platform/core/schema.h"

namespace platform {

class TextAsset : public Asset {
 public:
  std::string text;
};

// Base of data assets: plain records with Fields, stored as {"type": "<dotted name>", ...fields}.
class DataAsset : public Asset {};

class Assets {
 public:
  // Sets the content root, reads its layer names and build list, and installs the scene loader. Clears the cache.
  static void SetRoot(const std::filesystem::path& root);
  static const std::filesystem::path& Root();
  // The content root of a normal run: $PUZZLE_ASSETS, else "assets" beside the executable or above it (or, for an
  // installed program, PREFIX/share/pocket-puzzles), else the source tree's.
  static std::filesystem::path DefaultRoot();

  // The asset at `path` (cached after the first load), or nullptr with one logged error.
  template <class T>
  static T* Load(std::string_view path);
  // Like Load, for content that is optional (a per-language picture with a fallback): nullptr without a log line
  // when no file of T's kind is at `path`. A file that is there and fails to load is still logged.
  template <class T>
  static T* LoadIfPresent(std::string_view path);
  // Every asset of T's kind in `folder` and its sub-folders, in order of relative path. Files that fail to load
  // are logged and left out.
  template <class T>
  static std::vector<T*> LoadAll(std::string_view folder);

  // Kinds. A loader reads one file; it returns nullptr and sets `error` (without the file name) on failure.
  using Loader = std::function<std::unique_ptr<Asset>(const std::filesystem::path& file, std::string& error)>;
  static void RegisterKind(std::type_index type, std::vector<std::string> extensions, Loader loader);
  template <class T>
  static void RegisterDataAsset();

  // Reads a whole file for a kind's loader; false with `error` ("cannot be read") when it cannot.
  static bool ReadFile(const std::filesystem::path& file, std::string& out, std::string& error);

  // Scenes of the build list ("Scenes/build.json": {"scenes": ["Scenes/Start", ...]}).
  static const std::vector<std::string>& BuildScenes();

  // Drops every cached asset and template (handles to templates read as null afterwards).
  static void Clear();

  // [SECTION] untyped forms behind the templates
  static Object* LoadTemplate(std::string_view path);
  static std::vector<Object*> LoadAllTemplates(std::string_view folder);
  // The template paths under `folder` (recursively, ordered, without the extension), none of them read.
  static std::vector<std::string> ListTemplates(std::string_view folder);
  static Asset* LoadAsset(std::type_index type, std::string_view path, std::string* error = nullptr);
  static Asset* LoadAssetIfPresent(std::type_index type, std::string_view path);
  static std::vector<Asset*> LoadAllAssets(std::type_index type, std::string_view folder);
};

// [SECTION] object trees in JSON (templates and scenes)

// Reads one object tree from `node` as a root of `scene` (or under `parent`). Returns the root, or nullptr with
// every fault recorded in `ctx`; on failure nothing of the tree is left behind. Reference paths are resolved
// before returning.
Object* ReadObjectTree(const Json& node, ReadContext& ctx, Scene& scene, Object* parent = nullptr);
// Resolves the reference paths recorded in `ctx` (for readers that set ctx.deferFixups).
void ResolveFixups(ReadContext& ctx);
// Writes `obj` and its subtree in the same form; references inside it become relative paths.
OrderedJson WriteObjectTree(const Object& obj);
// Parses `text` as a template into `scene`; nullptr and `error` set on failure.
Object* ReadTemplateText(std::string_view text, std::string_view fileLabel, Scene& scene, std::string& error);

// [SECTION] template definitions

template <class T>
T* Assets::Load(std::string_view path) {
  if constexpr (std::is_same_v<T, Object>)
    return LoadTemplate(path);
  else
    return dynamic_cast<T*>(LoadAsset(typeid(T), path));
}

template <class T>
T* Assets::LoadIfPresent(std::string_view path) {
  static_assert(!std::is_same_v<T, Object>, "templates are not optional content");
  return dynamic_cast<T*>(LoadAssetIfPresent(typeid(T), path));
}

template <class T>
std::vector<T*> Assets::LoadAll(std::string_view folder) {
  if constexpr (std::is_same_v<T, Object>) {
    return LoadAllTemplates(folder);
  } else {
    std::vector<T*> out;
    for (Asset* a : LoadAllAssets(typeid(T), folder))
      if (auto* t = dynamic_cast<T*>(a)) out.push_back(t);
    return out;
  }
}

namespace detail {
void ReadDataAssetFile(const std::filesystem::path& file, std::string_view typeName, Asset& into,
                       void (*read)(Asset&, JsonFieldReader&), std::string& error);
}

template <class T>
void Assets::RegisterDataAsset() {
  static_assert(std::is_base_of_v<DataAsset, T> && std::is_default_constructible_v<T>);
  RegisterKind(typeid(T), {".asset.json"}, [](const std::filesystem::path& file, std::string& error) {
    auto asset = std::make_unique<T>();
    detail::ReadDataAssetFile(
        file, TypeNameOf<T>(), *asset, [](Asset& a, JsonFieldReader& r) { VisitFields(static_cast<T&>(a), r); }, error);
    return error.empty() ? std::unique_ptr<Asset>(std::move(asset)) : nullptr;
  });
}

// Registers a data asset class at start-up (use once, in its .cpp).
#define PLATFORM_REGISTER_DATA_ASSET(T)                                   \
  static const bool PLATFORM_CONCAT(kDataAssetRegistered_, __COUNTER__) = \
      (::platform::Assets::RegisterDataAsset<T>(), true)

}  // namespace platform
