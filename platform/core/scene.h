// Scenes: the running scene's root objects, the scene kept across loads, and loading by build index. A load
// asked for during a frame happens at the end of that frame: the old scene's objects are destroyed (except the
// ones kept across loads), then the new scene's objects are made and woken.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {
namespace detail {
struct EngineInternals;
}

class Object;

class Scene {
 public:
  explicit Scene(std::string name, int buildIndex) : _name(std::move(name)), _buildIndex(buildIndex) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  int BuildIndex() const { return _buildIndex; }
  bool IsLoaded() const { return _loaded; }
  int RootCount() const { return static_cast<int>(_roots.size()); }
  std::vector<Object*> Roots() const;
  // The root at `index` (destroyed ones included until they leave), or nullptr; allocation-free, for per-frame
  // walks such as drawing.
  Object* RootAt(int index) const;

 private:
  friend class Engine;
  friend class Object;
  friend struct detail::EngineInternals;
  friend class SceneManager;
  friend Object* InstantiateImpl(const Object* original, Object* parent, Scene* scene);
  friend void DontDestroyOnLoad(Object* obj);
  std::string _name;
  int _buildIndex;
  bool _loaded = false;
  bool _rootHoles = false;  // destroyed roots wait in _roots until the engine's destroy batch ends
  std::vector<std::unique_ptr<Object>> _roots;
};

class SceneManager {
 public:
  // Fills `scene` (not yet loaded: nothing in it wakes) with the objects of build index `index`. Returns false,
  // having logged why, when the scene cannot be made. Installed by the asset layer.
  using Loader = std::function<bool(int index, Scene& scene)>;
  static void SetLoader(Loader loader);
  // Number of scenes in the build list, as the loader reports it (0 when none).
  using CountFn = std::function<int()>;
  static void SetSceneCount(CountFn count);
  static int SceneCount();

  // Asks for scene `buildIndex` at the end of this frame. A later request in the same frame wins.
  static void LoadScene(int buildIndex);
  static Scene& GetActiveScene();
  // Called after each scene load with the new scene.
  static int AddSceneLoaded(std::function<void(Scene&)> fn);
  static void RemoveSceneLoaded(int id);
};

}  // namespace platform
