/*
 * Finds content under one root folder and keeps what it loads in a process-wide cache until Clear.
 * SetRoot has to run before any load: it empties the cache, sets the root, reads the layer names
 * and build list, and connects the scene manager and the asset resolver to the functions here.
 * Assets are then looked up by type and path and built by the loader registered for their type,
 * while templates are parsed into a private scene and remembered by handle. Scenes are not cached;
 * each load reads and builds them from their file again.
 */
#include "platform/assets/assets.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/core/debug.h"
#include "platform/core/layers.h"
#include "platform/core/process_state.h"
#include "platform/core/scene.h"
#include "platform/json/json_fast.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

constexpr std::string_view kTemplateExt = ".prefab.json";
constexpr std::string_view kSceneExt = ".scene.json";

// Extensions are tried in the order given, and the first one with a file on disk decides which
// file is loaded.
struct Kind {
  std::vector<std::string> extensions;
  Assets::Loader loader;
};

struct Cache {
  fs::path root;
  // Keyed by type as well as path, so one path can hold assets of different types side by side.
  // The map owns the assets; callers get plain pointers that die with Clear.
  std::map<std::pair<std::type_index, std::string>, std::unique_ptr<Asset>> assets;
  // Requests that failed, with their error: a bad file is reported once, not at every request for it.
  std::map<std::pair<std::type_index, std::string>, std::string> failed;
  std::unique_ptr<Scene> templates = std::make_unique<Scene>("Templates", -3);  // never loaded: nothing wakes
  // Handles rather than pointers: a template that has been destroyed resolves to null and is read
  // again instead of being returned dangling.
  std::map<std::string, Handle, std::less<>> templateByPath;
  std::vector<std::string> buildScenes;
};

// A function-local static, because kinds are registered from static initialisers, whose order
// across source files is not defined. The map is built at first use, whoever comes first.
std::map<std::type_index, Kind>& Kinds() {
  static std::map<std::type_index, Kind> kinds;
  return kinds;
}

Cache& C() {
  static Cache cache;
  return cache;
}

const bool kReset = ProcessState::OnReset([] { Assets::Clear(); });

bool EndsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// A content path must stay inside the root: no absolute paths, no "..".
bool SafeRelative(std::string_view path, std::string& error) {
  // Braces are needed here: with parentheses this line would declare a function taking a string.
  fs::path p{std::string(path)};
  if (p.is_absolute()) {
    error = "\"" + std::string(path) + "\" is absolute; content paths are relative to the content root";
    return false;
  }
  // Compares whole path parts, so "Prefabs/../x" is refused while a name such as "a..b" passes.
  for (const auto& part : p)
    if (part == "..") {
      error = "\"" + std::string(path) + "\" leaves the content root";
      return false;
    }
  return true;
}

bool ParseJsonText(std::string_view text, Json& out, std::string& error) {
  try {
    out = json_fast::Parse(text);
    return true;
  } catch (const Json::exception& e) {  // parse errors, and numbers too large for a double
    // Carries no file name; each caller puts its own label in front.
    error = std::string("is not valid JSON: ") + e.what();
    return false;
  }
}

bool ParseJson(const fs::path& file, Json& out, std::string& error) {
  std::string text;
  return Assets::ReadFile(file, text, error) && ParseJsonText(text, out, error);
}

std::string Relative(const fs::path& file) {
  std::error_code ec;
  auto rel = fs::relative(file, C().root, ec);
  return ec ? file.string() : rel.generic_string();
}

// Files under root/folder (recursively) whose names end in one of `exts`, ordered by relative path.
std::vector<std::pair<std::string, fs::path>> ListFiles(std::string_view folder, const std::vector<std::string>& exts) {
  std::vector<std::pair<std::string, fs::path>> out;
  std::string error;
  if (!SafeRelative(folder, error)) {
    Debug::LogError("LoadAll: " + error);
    return out;
  }
  fs::path dir = C().root / std::string(folder);
  std::error_code ec;
  // A folder that does not exist gives an empty list without a log line.
  if (!fs::is_directory(dir, ec)) return out;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    std::string name = it->path().filename().string();
    for (const auto& ext : exts)
      if (EndsWith(name, ext)) {
        // Cuts the whole matched extension, giving the form the load calls take:
        // "Prefabs/View/TipsPanel.prefab.json" loses 12 characters and becomes
        // "Prefabs/View/TipsPanel". The break below lists a file once even if several extensions
        // fit its name.
        std::string rel = fs::relative(it->path(), C().root, ec).generic_string();
        out.emplace_back(rel.substr(0, rel.size() - ext.size()), it->path());
        break;
      }
  }
  // Directory iteration has no defined order; sorting makes the result the same on each machine.
  std::sort(out.begin(), out.end());
  return out;
}

// The file is optional. When it is absent, malformed or not an object, the names held by Layers
// stay as they were; a single bad entry is logged and skipped while the others are kept.
void ReadLayers() {
  fs::path file = C().root / "Settings" / "layers.json";
  std::error_code ec;
  if (!fs::exists(file, ec)) return;
  Json j;
  std::string error;
  if (!ParseJson(file, j, error)) {
    Debug::LogError("Settings/layers.json " + error);
    return;
  }
  std::map<std::string, int, std::less<>> names;
  if (!j.is_object()) {
    Debug::LogError("Settings/layers.json: expected an object of layer names to numbers");
    return;
  }
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (!it->is_number_integer() || it->get<int>() < 0 || it->get<int>() > 31) {
      Debug::LogError("Settings/layers.json: /" + it.key() + ": expected a layer number 0-31");
      continue;
    }
    names[it.key()] = it->get<int>();
  }
  Layers::SetNames(std::move(names));
}

void ReadBuildList() {
  // Emptied before anything can fail, so a missing or bad file leaves no scenes rather than those
  // of the previous root.
  C().buildScenes.clear();
  fs::path file = C().root / "Scenes" / "build.json";
  std::error_code ec;
  if (!fs::exists(file, ec)) return;
  Json j;
  std::string error;
  if (!ParseJson(file, j, error)) {
    Debug::LogError("Scenes/build.json " + error);
    return;
  }
  if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) {
    Debug::LogError("Scenes/build.json: /scenes: expected an array of scene paths");
    return;
  }
  for (std::size_t i = 0; i < j["scenes"].size(); ++i) {
    const Json& s = j["scenes"][i];
    if (!s.is_string()) {
      Debug::LogError("Scenes/build.json: /scenes/" + std::to_string(i) + ": expected a scene path");
      // One bad entry discards the whole list. A scene is addressed by its position, so skipping
      // the entry would shift the index of each scene after it.
      C().buildScenes.clear();
      return;
    }
    C().buildScenes.push_back(s.get<std::string>());
  }
}

// Fills `scene` from the build list entry at `index`. On false the fault has been logged, but the
// scene may already have its name and some of its objects.
bool LoadSceneFromBuild(int index, Scene& scene) {
  const auto& list = C().buildScenes;
  if (index < 0 || index >= static_cast<int>(list.size())) {
    Debug::LogError("LoadScene(" + std::to_string(index) + "): the build list has " + std::to_string(list.size()) +
                    " scenes");
    return false;
  }
  const std::string& path = list[static_cast<std::size_t>(index)];
  std::string error;
  // Entries come straight from build.json and are checked only here, when a scene is asked for.
  if (!SafeRelative(path, error)) {
    Debug::LogError("Scenes/build.json: " + error);
    return false;
  }
  fs::path file = C().root / (path + std::string(kSceneExt));
  Json j;
  if (!ParseJson(file, j, error)) {
    Debug::LogError(path + std::string(kSceneExt) + " " + error);
    return false;
  }
  ReadContext ctx(path + std::string(kSceneExt));
  if (!j.is_object()) {
    ctx.Error("expected an object with \"name\" and \"objects\"");
    Debug::LogError(ctx.ErrorText());
    return false;
  }
  // Without a "name" the scene takes the last part of its path: "Scenes/Start" becomes "Start".
  scene.SetName(j.value("name", fs::path(path).filename().string()));
  const Json objects = j.value("objects", Json::array());
  if (!objects.is_array()) {
    ctx.Push("objects");
    ctx.Error("expected an array of objects");
    Debug::LogError(ctx.ErrorText());
    return false;
  }
  ctx.allowAbsolute = true;
  // References are resolved after the loop, once every root has been read, so an object can refer
  // to one in a later root.
  ctx.deferFixups = true;
  ctx.scene = &scene;
  ctx.Push("objects");
  for (std::size_t i = 0; i < objects.size(); ++i) {
    ctx.PushIndex(i);
    // The result is ignored on purpose: faults collect in `ctx`, so one failed load reports those
    // of all roots together.
    ReadObjectTree(objects[i], ctx, scene);
    ctx.Pop();
  }
  ctx.Pop();
  ResolveFixups(ctx);
  if (!ctx.Ok()) {
    Debug::LogError(ctx.ErrorText());
    return false;
  }
  return true;
}

}  // namespace

// [SECTION] root and cache

void Assets::SetRoot(const fs::path& root) {
  // Order matters: the old content goes first, and the root must be set before the two readers
  // below, which build their paths from it.
  Clear();
  C().root = root;
  ReadLayers();
  ReadBuildList();
  SceneManager::SetLoader(LoadSceneFromBuild);
  SceneManager::SetSceneCount([] { return static_cast<int>(C().buildScenes.size()); });
  detail::SetAssetResolver(
      [](std::type_index type, std::string_view path, std::string& error) { return LoadAsset(type, path, &error); });
}

const fs::path& Assets::Root() {
  return C().root;
}

// Walks up from the executable's folder and stops short of the file system root. For
// /opt/game/bin/puzzle it tries /opt/game/bin, /opt/game, then /opt. Looking for build.json keeps
// an unrelated "assets" folder from matching.
fs::path Assets::DefaultRoot() {
  if (const char* env = std::getenv("PUZZLE_ASSETS"); env && *env) return env;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec)
    for (fs::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path()) {
      if (fs::exists(dir / "assets" / "Scenes" / "build.json", ec)) return dir / "assets";
      // An installed program: PREFIX/bin/puzzle with its content in PREFIX/share/pocket-puzzles.
      if (fs::exists(dir / "share" / "pocket-puzzles" / "Scenes" / "build.json", ec))
        return dir / "share" / "pocket-puzzles";
    }
  return PUZZLE_ASSET_DIR;
}

const std::vector<std::string>& Assets::BuildScenes() {
  return C().buildScenes;
}

// Leaves the root, build list and registered kinds in place. Remembered failures go too, so a
// corrected file is tried again. Asset pointers handed out earlier are invalid after this.
void Assets::Clear() {
  Cache& c = C();
  c.assets.clear();
  c.failed.clear();
  c.templateByPath.clear();
  c.templates = std::make_unique<Scene>("Templates", -3);
}

bool Assets::ReadFile(const fs::path& file, std::string& out, std::string& error) {
  // Opened at the end so that tellg gives the size.
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) {
    error = "cannot be read";
    return false;
  }
  // One read at the file's size; a file that is not what its size says (still growing, special, a folder whose
  // end reads as a huge offset) is read to its end instead.
  constexpr std::streamoff kOneRead = std::streamoff(1) << 30;
  const std::streamoff size = in.tellg();
  if (size > 0 && size < kOneRead && in.seekg(0)) {
    out.resize(static_cast<std::size_t>(size));
    in.read(out.data(), size);
    // The peek confirms that nothing follows the bytes just read; a file that grew meanwhile falls
    // through to the slower read.
    if (in.gcount() == size && in.peek() == std::ifstream::traits_type::eof()) return true;
    // A short read leaves the stream failed, and seekg would then do nothing.
    in.clear();
  }
  in.seekg(0);
  std::ostringstream ss;
  ss << in.rdbuf();
  // Replaces whatever the first attempt left in `out`. An empty file also comes this way and
  // succeeds with empty text.
  out = ss.str();
  return true;
}

void Assets::RegisterKind(std::type_index type, std::vector<std::string> extensions, Loader loader) {
  Kinds()[type] = Kind{std::move(extensions), std::move(loader)};
}

// [SECTION] assets

Asset* Assets::LoadAsset(std::type_index type, std::string_view path, std::string* errorOut) {
  // Checks in order: cached asset, remembered failure, registered kind, path, then each extension.
  Cache& c = C();
  std::string error;
  auto fail = [&](std::string message) -> Asset* {
    Debug::LogError(message);
    if (errorOut) *errorOut = std::move(message);
    return nullptr;
  };
  auto key = std::make_pair(type, std::string(path));
  if (auto it = c.assets.find(key); it != c.assets.end()) return it->second.get();
  // Not logged again, but the caller still gets the stored message.
  if (auto it = c.failed.find(key); it != c.failed.end()) {
    if (errorOut) *errorOut = it->second;
    return nullptr;
  }
  auto kind = Kinds().find(type);
  if (kind == Kinds().end()) return fail("Load(\"" + std::string(path) + "\"): no loader for this kind of asset");
  if (!SafeRelative(path, error)) return fail("Load: " + error);
  for (const auto& ext : kind->second.extensions) {
    fs::path file = c.root / (std::string(path) + ext);
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) continue;
    std::unique_ptr<Asset> asset = kind->second.loader(file, error);
    if (!asset) {
      std::string message = std::string(path) + ext + ": " + (error.empty() ? "could not be loaded" : error);
      // Only a file that exists and fails in its loader is remembered. A missing file is looked
      // for, and logged, at each request, so one added later is found.
      c.failed[key] = message;
      return fail(std::move(message));
    }
    asset->SetPath(std::string(path));
    Asset* raw = asset.get();
    c.assets[key] = std::move(asset);
    return raw;
  }
  std::string tried;
  for (const auto& ext : kind->second.extensions) tried += (tried.empty() ? "" : ", ") + std::string(path) + ext;
  return fail("Load(\"" + std::string(path) + "\"): not found (looked for " + tried + ")");
}

Asset* Assets::LoadAssetIfPresent(std::type_index type, std::string_view path) {
  Cache& c = C();
  if (auto it = c.assets.find(std::make_pair(type, std::string(path))); it != c.assets.end()) return it->second.get();
  auto kind = Kinds().find(type);
  // Only tests whether a file exists and leaves the loading to LoadAsset, so a broken optional
  // file is logged and remembered like any other.
  std::string error;
  // An unknown kind or an unsafe path is the caller's fault, not missing content: LoadAsset reports it.
  if (kind == Kinds().end() || !SafeRelative(path, error)) return LoadAsset(type, path);
  for (const auto& ext : kind->second.extensions) {
    std::error_code ec;
    if (fs::is_regular_file(c.root / (std::string(path) + ext), ec)) return LoadAsset(type, path);
  }
  return nullptr;
}

std::vector<Asset*> Assets::LoadAllAssets(std::type_index type, std::string_view folder) {
  std::vector<Asset*> out;
  auto kind = Kinds().find(type);
  if (kind == Kinds().end()) {
    Debug::LogError("LoadAll(\"" + std::string(folder) + "\"): no loader for this kind of asset");
    return out;
  }
  // Goes through LoadAsset, so files already cached are not read again and the same pointers come
  // back.
  for (auto& [path, file] : ListFiles(folder, kind->second.extensions))
    if (Asset* a = LoadAsset(type, path)) out.push_back(a);
  return out;
}

// [SECTION] templates

Object* Assets::LoadTemplate(std::string_view path) {
  Cache& c = C();
  if (auto it = c.templateByPath.find(path); it != c.templateByPath.end())
    if (auto* o = static_cast<Object*>(Handles::Resolve(it->second))) return o;
  std::string error;
  if (!SafeRelative(path, error)) {
    Debug::LogError("Load: " + error);
    return nullptr;
  }
  const std::string label = std::string(path) + std::string(kTemplateExt);
  std::string text;
  if (!Assets::ReadFile(c.root / label, text, error)) {
    Debug::LogError("Load(\"" + std::string(path) + "\"): " + label + " not found");
    return nullptr;
  }
  // Templates share the failure table with assets; the Object type in the key keeps the two apart.
  const auto failedKey = std::make_pair(std::type_index(typeid(Object)), std::string(path));
  if (c.failed.count(failedKey) != 0) return nullptr;  // reported when it first failed
  // Parsed into the cache's own scene, which is never loaded, so the template's components do not
  // wake.
  Object* root = ReadTemplateText(text, label, *c.templates, error);
  if (!root) {
    Debug::LogError(error);
    c.failed[failedKey] = error;
    return nullptr;
  }
  c.templateByPath[std::string(path)] = root->GetHandle();
  return root;
}

std::vector<Object*> Assets::LoadAllTemplates(std::string_view folder) {
  std::vector<Object*> out;
  for (auto& [path, file] : ListFiles(folder, {std::string(kTemplateExt)}))
    if (Object* o = LoadTemplate(path)) out.push_back(o);
  return out;
}

std::vector<std::string> Assets::ListTemplates(std::string_view folder) {
  std::vector<std::string> out;
  for (auto& [path, file] : ListFiles(folder, {std::string(kTemplateExt)})) out.push_back(std::move(path));
  return out;
}

// `error` first receives the bare parse message, then is rewritten with the label in front. Faults
// found while building the tree come from the context, which was given the label.
Object* ReadTemplateText(std::string_view text, std::string_view fileLabel, Scene& scene, std::string& error) {
  Json j;
  if (!ParseJsonText(text, j, error)) {
    error = std::string(fileLabel) + ": " + error;
    return nullptr;
  }
  ReadContext ctx{std::string(fileLabel)};
  Object* root = ReadObjectTree(j, ctx, scene);
  if (!root) {
    error = ctx.ErrorText();
    return nullptr;
  }
  return root;
}

// [SECTION] data and text assets

namespace detail {
// Success is told by `error` staying empty, so the caller must pass it in empty. After a fault
// `into` may be partly filled and should be dropped.
void ReadDataAssetFile(const fs::path& file, std::string_view typeName, Asset& into,
                       void (*read)(Asset&, JsonFieldReader&), std::string& error) {
  Json j;
  if (!ParseJson(file, j, error)) return;
  ReadContext ctx(Relative(file));
  if (!j.is_object()) {
    ctx.Error("expected an object");
  } else if (!j.contains("type") || !j["type"].is_string() || j["type"].get<std::string>() != typeName) {
    ctx.Push("type");
    ctx.Error("expected \"" + std::string(typeName) + "\"");
    ctx.Pop();
  } else {
    JsonFieldReader reader{j, ctx, {}};
    read(into, reader);
    // Runs after `read`, when the known fields have been visited. "type" is excepted because it
    // was checked above and is no field of the asset.
    reader.CheckUnknown({"type"});
  }
  if (!ctx.Ok()) {
    error.clear();
    // Joins all faults into one message with "; ", so a file with several mistakes shows them at
    // once.
    for (const auto& e : ctx.Errors()) error += (error.empty() ? "" : "; ") + e;
  }
}
}  // namespace detail

namespace {
// Registers the .txt loader during static initialisation, before main, so text assets need no
// set-up call.
const bool kTextKind = [] {
  Assets::RegisterKind(typeid(TextAsset), {".txt"}, [](const fs::path& file, std::string& error) {
    auto asset = std::make_unique<TextAsset>();
    if (!Assets::ReadFile(file, asset->text, error)) return std::unique_ptr<Asset>();
    return std::unique_ptr<Asset>(std::move(asset));
  });
  return true;
}();
}  // namespace

}  // namespace platform
