// Object: a scene node with a name, tag, layer, active flag, parent, ordered children, a 2D transform (local
// position, rotation about z in degrees, scale) and components. Objects belong to a scene (or to no scene, as
// templates do); the engine owns them. Hold other objects through Ref<Object>, never through stored pointers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/type_name.h"

namespace platform {
namespace detail {
struct EngineInternals;
}

class Scene;
class Engine;
template <class T>
bool RegisterComponentType();

// 2D affine transform: [a c tx; b d ty], plus z offset and z scale.
struct Affine2D {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  float z = 0, zScale = 1;
  Vec3 Apply(Vec3 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, z + zScale * p.z}; }
  Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  Affine2D operator*(const Affine2D& o) const {
    Affine2D r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    r.z = z + zScale * o.z;
    r.zScale = zScale * o.zScale;
    return r;
  }
  Affine2D Inverse() const;
};

class Object {
 public:
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // A new active object at the origin: under `parent` when given, else a root of the active scene.
  static Object* Create(std::string name = "Object", Object* parent = nullptr);
  // A new root of `scene` (a scene being loaded, or a template container that is never loaded).
  static Object* CreateRootIn(Scene& scene, std::string name);

  uint64_t InstanceId() const { return _instanceId; }
  Handle GetHandle() const { return _handle; }
  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  const std::string& Tag() const { return _tag; }
  void SetTag(std::string tag) { _tag = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return _tag == tag; }
  int Layer() const { return _layer; }
  // 0-31; other values are refused with a log line.
  void SetLayer(int layer);

  bool ActiveSelf() const { return _activeSelf; }
  // Active itself, every ancestor active, and in a loaded scene (templates never are).
  bool ActiveInHierarchy() const;
  void SetActive(bool active);
  // True once Destroy has taken effect or is under way for this object.
  bool IsDestroyed() const { return _destroyed; }

  // Hierarchy.
  Object* Parent() const { return _parent; }
  // Counts the parent changes of every object, so a cache of what lies above an object knows when to look again.
  static uint64_t ParentChanges() { return s_parentChanges; }
  Object* Root();
  Scene* GetScene() const { return _scene; }
  int ChildCount() const { return static_cast<int>(_children.size()); }
  Object* GetChild(int index) const;  // nullptr when out of range
  // Moves this object under `parent` (nullptr: a root of the parent's scene, or of the active scene) as its last
  // child. With `worldPositionStays`, the world position, rotation and scale are kept.
  void SetParent(Object* parent, bool worldPositionStays = true);
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // A descendant by names joined with "/" ("Panel/Button"), or nullptr. Inactive objects are found too.
  Object* Find(std::string_view path) const;
  // True when this is `other` or lies under it.
  bool IsChildOf(const Object* other) const;

  // Transform. World values are derived from the parent chain; the world matrix is cached and every change of a
  // local value or of the parent marks this object's subtree for recomputing.
  Vec3 LocalPosition() const { return _localPosition; }
  void SetLocalPosition(Vec3 p) {
    _localPosition = p;
    MarkWorldDirty();
  }
  float LocalRotation() const { return _localRotation; }
  void SetLocalRotation(float degrees) {
    _localRotation = degrees;
    MarkWorldDirty();
  }
  Vec3 LocalScale() const { return _localScale; }
  void SetLocalScale(Vec3 s) {
    _localScale = s;
    MarkWorldDirty();
  }
  Vec3 Position() const { return _parent ? ParentWorldMatrix().Apply(_localPosition) : _localPosition; }
  void SetPosition(Vec3 world) {
    if (_parent) {
      SetPositionUnderParent(world);
      return;
    }
    _localPosition = world;
    MarkWorldDirty();
  }
  float Rotation() const;
  void SetRotation(float worldDegrees);
  Vec3 LossyScale() const;
  Affine2D LocalMatrix() const;
  Affine2D WorldMatrix() const {
    if (_worldDirty) RecomputeWorldMatrix();
    return _worldMatrix;
  }
  Vec3 TransformPoint(Vec3 local) const { return WorldMatrix().Apply(local); }
  Vec3 InverseTransformPoint(Vec3 world) const { return WorldMatrix().Inverse().Apply(world); }

  // Components.
  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  // Adds a component of a registered class by its dotted name; nullptr (and a log line) if unknown.
  Component* AddComponent(std::string_view typeName);
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // This object first, then descendants depth first; inactive ones only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  int ComponentCount() const { return static_cast<int>(_components.size()); }
  Component* ComponentAt(int index) const;

  // The path of names from the scene root ("UI/Canvas/Button").
  std::string Path() const;

 private:
  friend class Engine;
  friend class Scene;
  friend struct detail::EngineInternals;
  Object();

  Component* Attach(std::unique_ptr<Component> c, std::string_view typeName);
  static std::unique_ptr<Object> NewObject(std::string name);
  static std::unique_ptr<Object> CloneTree(const Object& src, struct CopyContext& ctx,
                                           std::vector<std::pair<const Component*, Component*>>& pairs);
  void SetSceneRecursive(Scene* scene);
  friend Object* InstantiateImpl(const Object* original, Object* parent, Scene* scene);
  friend void DontDestroyOnLoad(Object* obj);
  template <class F>
  bool VisitComponents(bool includeInactive, F&& f) const;
  // A dirty object's descendants are all dirty (a matrix is only cleaned after its parent's), so marking stops at
  // the first object that is dirty already.
  void MarkWorldDirty() {
    if (_worldDirty) return;
    _worldDirty = true;
    if (!_children.empty()) MarkChildrenDirty();
  }
  void MarkChildrenDirty();
  void RecomputeWorldMatrix() const;
  Affine2D ParentWorldMatrix() const { return _parent->WorldMatrix(); }
  void SetPositionUnderParent(Vec3 world);

  std::string _name;
  std::string _tag = "Untagged";
  int _layer = 0;
  bool _activeSelf = true;
  bool _destroyed = false;
  bool _destroyQueued = false;
  bool _childHoles = false;  // destroyed children wait in _children until the engine's destroy batch ends
  uint64_t _instanceId = 0;
  Handle _handle;
  Object* _parent = nullptr;
  static inline uint64_t s_parentChanges = 0;
  Scene* _scene = nullptr;
  std::vector<std::unique_ptr<Object>> _children;
  std::vector<std::unique_ptr<Component>> _components;
  Vec3 _localPosition;
  float _localRotation = 0;
  Vec3 _localScale = Vec3::One();
  mutable Affine2D _worldMatrix;
  mutable bool _worldDirty = true;
};

// [SECTION] world-level operations

// A deep copy of `original` (a template, a scene object or a live object) through the reflection schema: the
// hierarchy, transforms and every registered field; references into the copied tree point to the copy's own
// objects, references outside it stay. Placed under `parent`, else as a root of the active scene. Its Awake and
// OnEnable run before this returns when the copy is active in the hierarchy.
Object* Instantiate(const Object* original, Object* parent = nullptr);
Object* Instantiate(const Object* original, Vec3 position, Object* parent = nullptr);
// As above, as a root of `scene` (which may be a scene still being loaded: then nothing wakes yet).
Object* Instantiate(const Object* original, Scene& scene);
template <class T>
T* Instantiate(const T* original, Object* parent = nullptr);

// Destroys `obj` (with its children) or a component at the end of the frame in which `delaySeconds` of game time
// have passed. Its handles read as null from then on.
void Destroy(Object* obj, float delaySeconds = 0);
void Destroy(Component* component, float delaySeconds = 0);
// Keeps the root of `obj` across scene loads.
void DontDestroyOnLoad(Object* obj);

// Searches of the loaded scenes (active scene and the kept-across-loads scene); templates are never found.
template <class T>
T* FindObjectOfType(bool includeInactive = false);
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);
std::vector<Object*> FindObjectsWithTag(std::string_view tag);
Object* FindObjectWithTag(std::string_view tag);
// An object by path from a scene root ("UI/Canvas/Button"); active or not.
Object* FindObjectByPath(std::string_view path);

// [SECTION] template definitions

template <class T>
Ref<T>::Ref(T* target) : _handle(target ? target->GetHandle() : Handle{}) {}

template <class T>
T* Component::GetComponent() const {
  return _object->GetComponent<T>();
}

template <class T, class... Args>
T* Object::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent<T> needs a Component class");
  RegisterComponentType<T>();
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  detail::ComponentHooks::Mark(*c);
  return static_cast<T*>(Attach(std::move(c), TypeNameOf<T>()));
}

template <class T>
T* Object::GetComponent() const {
  for (const auto& c : _components)
    if (!c->_destroyed)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> Object::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : _components)
    if (!c->_destroyed)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class F>
bool Object::VisitComponents(bool includeInactive, F&& f) const {
  if (!includeInactive && !ActiveInHierarchy()) return false;
  for (const auto& c : _components)
    if (!c->_destroyed && f(c.get())) return true;
  for (const auto& child : _children)
    if (!child->_destroyed && child->VisitComponents(includeInactive, f)) return true;
  return false;
}

template <class T>
T* Object::GetComponentInChildren(bool includeInactive) const {
  T* found = nullptr;
  VisitComponents(includeInactive, [&](Component* c) { return (found = dynamic_cast<T*>(c)) != nullptr; });
  return found;
}

template <class T>
std::vector<T*> Object::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  VisitComponents(includeInactive, [&](Component* c) {
    if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return false;
  });
  return out;
}

template <class T>
T* Object::GetComponentInParent() const {
  for (const Object* o = this; o; o = o->_parent)
    if (T* t = o->GetComponent<T>()) return t;
  return nullptr;
}

namespace detail {
// Counts the changes that can alter which components are live or the hierarchy order they are met in
// (enable/disable, activation, reparenting, sibling order, destruction), so a drawer may keep the list it walked
// while the count stands.
inline uint64_t g_drawOrderVersion = 1;
inline void DrawOrderChanged() {
  ++g_drawOrderVersion;
}
// Every root of the loaded scenes, active scene first.
std::vector<Object*> LoadedRoots();
Component* CorrespondingComponent(const Object* originalRoot, const Component* original, Object* copyRoot);
}  // namespace detail

template <class T>
T* Instantiate(const T* original, Object* parent) {
  static_assert(std::is_base_of_v<Component, T>);
  if (!original) return nullptr;
  const Object* root = original->GetObject();
  Object* copy = Instantiate(root, parent);
  return copy ? static_cast<T*>(detail::CorrespondingComponent(root, original, copy)) : nullptr;
}

template <class T>
T* FindObjectOfType(bool includeInactive) {
  for (Object* root : detail::LoadedRoots())
    if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
  std::vector<T*> out;
  for (Object* root : detail::LoadedRoots()) {
    auto part = root->GetComponentsInChildren<T>(includeInactive);
    out.insert(out.end(), part.begin(), part.end());
  }
  return out;
}

}  // namespace platform

// Instantiate copies components through the schema, so every TU that adds components sees it.
#include "platform/core/schema.h"  // IWYU pragma: export
