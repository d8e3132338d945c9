/*
 * Builds, moves, copies and searches the trees of objects that make up scenes. An object is owned
 * by its parent's _children or, as a root, by its scene's _roots, and a move hands that ownership
 * over while raw pointers stay valid. Local position, rotation and scale are what is stored; the
 * world matrix is a cache derived from them up the parent chain. Changes that make an object
 * effectively active or inactive are reported to Engine::OnActivation, and Destroy only queues
 * work there.
 */
#include "platform/core/object.h"

#include <cmath>

#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace platform {

// [SECTION] transform math

Affine2D Affine2D::Inverse() const {
  Affine2D r;
  const float det = a * d - b * c;
  if (std::fabs(det) < 1e-12f) return r;  // a zero scale cannot be undone; identity is the safe answer
  const float inv = 1.f / det;
  // Inverts the 2x2 part, then sends the translation through it. With scale 2 and tx = 10, det is
  // 4, r.a is 0.5 and r.tx is -5, so world x 10 maps back to 0.
  r.a = d * inv;
  r.b = -b * inv;
  r.c = -c * inv;
  r.d = a * inv;
  r.tx = -(r.a * tx + r.c * ty);
  r.ty = -(r.b * tx + r.d * ty);
  r.zScale = std::fabs(zScale) < 1e-12f ? 1.f : 1.f / zScale;
  r.z = -z * r.zScale;
  return r;
}

// [SECTION] creation

Object::Object() = default;
Object::~Object() {
  detail::DrawOrderChanged();
}

// The result belongs to no parent or scene yet; the caller has to link it and set _scene.
std::unique_ptr<Object> Object::NewObject(std::string name) {
  std::unique_ptr<Object> o(new Object());
  o->_name = std::move(name);
  o->_instanceId = Engine::NextInstanceId();
  o->_handle = Handles::Allocate(o.get());
  return o;
}

Object* Object::Create(std::string name, Object* parent) {
  // A destroyed parent counts as none, so the new object becomes a root of the active scene.
  if (parent && parent->_destroyed) parent = nullptr;
  auto owned = NewObject(std::move(name));
  Object* o = owned.get();
  if (parent) {
    o->_parent = parent;
    // Taken from the parent rather than the active scene, so a child added under an object of
    // another scene stays in that scene.
    o->_scene = parent->_scene;
    parent->_children.push_back(std::move(owned));
  } else {
    Scene& scene = Engine::ActiveScene();
    o->_scene = &scene;
    scene._roots.push_back(std::move(owned));
  }
  return o;
}

Object* Object::CreateRootIn(Scene& scene, std::string name) {
  auto owned = NewObject(std::move(name));
  Object* o = owned.get();
  o->_scene = &scene;
  scene._roots.push_back(std::move(owned));
  return o;
}

void Object::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Debug::LogError("SetLayer(" + std::to_string(layer) + ") on '" + _name + "': a layer is 0-31; kept " +
                    std::to_string(_layer));
    return;
  }
  _layer = layer;
}

bool Object::ActiveInHierarchy() const {
  const Object* o = this;
  for (; o->_parent; o = o->_parent)
    if (!o->_activeSelf) return false;
  // The loop has stopped at the root, whose own flag and scene are tested here. _destroyed is read
  // from this object alone, not from its ancestors.
  return o->_activeSelf && o->_scene && o->_scene->IsLoaded() && !_destroyed;
}

void Object::SetActive(bool active) {
  if (_destroyed || active == _activeSelf) return;
  detail::DrawOrderChanged();
  // The engine hears only about a change of the effective state. Under an inactive parent, `was`
  // and `now` are both false, so just the flag changes.
  const bool was = ActiveInHierarchy();
  _activeSelf = active;
  const bool now = ActiveInHierarchy();
  if (was != now) Engine::OnActivation(*this, now);
}

// [SECTION] hierarchy

Object* Object::Root() {
  Object* o = this;
  while (o->_parent) o = o->_parent;
  return o;
}

Object* Object::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return _children[static_cast<std::size_t>(index)].get();
}

bool Object::IsChildOf(const Object* other) const {
  // Starts at this object itself, so an object counts as its own child; SetParent relies on that
  // to refuse parent == this.
  for (const Object* o = this; o; o = o->_parent)
    if (o == other) return true;
  return false;
}

void Object::SetSceneRecursive(Scene* scene) {
  _scene = scene;
  for (auto& child : _children) child->SetSceneRecursive(scene);
}

void Object::SetParent(Object* parent, bool worldPositionStays) {
  if (_destroyed) return;
  detail::DrawOrderChanged();
  // Setting the same parent again still has an effect: the object moves to the end of its
  // siblings. worldPositionStays plays no part then.
  if (parent == _parent) {
    SetAsLastSibling();
    return;
  }
  if (parent && parent->IsChildOf(this)) {
    Debug::LogError("SetParent: '" + parent->_name + "' lies under '" + _name + "'; a node cannot be its own ancestor");
    return;
  }
  if (parent && parent->_destroyed) {
    Debug::LogError("SetParent: the new parent of '" + _name + "' is destroyed");
    return;
  }
  // Read before the move, because all four values depend on the old parent chain.
  const bool was = ActiveInHierarchy();
  const Vec3 worldPos = Position();
  const float worldRot = Rotation();
  const Vec3 worldScale = LossyScale();

  // With a null parent the object becomes a root of the scene it is already in, not necessarily
  // the active one.
  Scene* scene = parent ? parent->_scene : (_scene ? _scene : &Engine::ActiveScene());
  auto& from = _parent ? _parent->_children : _scene->_roots;
  auto it = std::find_if(from.begin(), from.end(), [this](const auto& p) { return p.get() == this; });
  // Ownership is taken out before the erase; erasing a slot that still owned the object would
  // delete it and its subtree.
  std::unique_ptr<Object> self = std::move(*it);
  from.erase(it);
  _parent = parent;
  ++s_parentChanges;
  // The cached world matrix was computed under the old parent.
  MarkWorldDirty();
  (parent ? parent->_children : scene->_roots).push_back(std::move(self));
  if (scene != _scene) SetSceneRecursive(scene);

  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    // The local scale is the old world scale divided by the new parent's: world 2 under a parent
    // of 4 gives 0.5. A parent scale near zero cannot be divided out, so the world value is kept
    // as the local one.
    Vec3 ps = parent ? parent->LossyScale() : Vec3::One();
    auto div = [](float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; };
    _localScale = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    MarkWorldDirty();
  }
  // Moving between active and inactive parents, or between loaded and unloaded scenes, can change
  // the effective state without touching _activeSelf.
  const bool now = ActiveInHierarchy();
  if (was != now) Engine::OnActivation(*this, now);
}

int Object::GetSiblingIndex() const {
  const auto& list = _parent ? _parent->_children : _scene->_roots;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return 0;
}

void Object::SetSiblingIndex(int index) {
  if (!_scene && !_parent) return;
  detail::DrawOrderChanged();
  auto& list = _parent ? _parent->_children : _scene->_roots;
  const int from = GetSiblingIndex();
  // `to` is the final index, so it needs no correction after the erase: moving A to 2 in A B C D
  // leaves B C D, and the insert gives B C A D.
  const int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (from == to) return;
  auto self = std::move(list[static_cast<std::size_t>(from)]);
  list.erase(list.begin() + from);
  list.insert(list.begin() + to, std::move(self));
}

void Object::SetAsLastSibling() {
  // Any index past the end is clamped to the last place.
  SetSiblingIndex(1 << 30);
}

Object* Object::Find(std::string_view path) const {
  const Object* o = this;
  while (!path.empty() && o) {
    const std::size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    // Empty and "." segments are skipped, so "a//b" equals "a/b", and an empty path returns this
    // object.
    if (name.empty() || name == ".") continue;
    const Object* next = nullptr;
    // Takes the first live child of that name and does not go back: if it lacks the rest of the
    // path, a later sibling of the same name is not tried. Inactive children are found too.
    for (const auto& child : o->_children)
      if (!child->_destroyed && child->_name == name) {
        next = child.get();
        break;
      }
    o = next;
  }
  return const_cast<Object*>(o);
}

std::string Object::Path() const {
  // Begins with the root's name and no slash, a form FindObjectByPath accepts. Names may repeat
  // among siblings, so a path need not be unique.
  std::string path = _name;
  for (const Object* o = _parent; o; o = o->_parent) path = o->_name + "/" + path;
  return path;
}

// [SECTION] transform

Affine2D Object::LocalMatrix() const {
  const float rad = _localRotation * mathf::kDeg2Rad;
  // Most objects never turn: skip the trigonometry (sin keeps the sign of a zero angle, as std::sin does).
  const float cs = rad == 0 ? 1.f : std::cos(rad), sn = rad == 0 ? rad : std::sin(rad);
  Affine2D m;
  // Scales first, then rotates, then translates. Rotation 90 with scale (2, 1) gives a = 0, b = 2,
  // c = -1, d = 0 up to rounding, so the point (1, 0) goes to (0, 2).
  m.a = cs * _localScale.x;
  m.b = sn * _localScale.x;
  m.c = -sn * _localScale.y;
  m.d = cs * _localScale.y;
  m.tx = _localPosition.x;
  m.ty = _localPosition.y;
  m.z = _localPosition.z;
  m.zScale = _localScale.z;
  return m;
}

void Object::MarkChildrenDirty() {
  for (auto& child : _children) child->MarkWorldDirty();
}

void Object::RecomputeWorldMatrix() const {
  // The order of the product matters: the local transform applies first, the parent's after it.
  // The flag is cleared only once the new matrix is stored.
  _worldMatrix = _parent ? _parent->WorldMatrix() * LocalMatrix() : LocalMatrix();
  _worldDirty = false;
}

void Object::SetPositionUnderParent(Vec3 world) {
  // Needs a parent. If the parent's matrix cannot be inverted, Inverse gives identity and the
  // world position is stored as the local one.
  _localPosition = _parent->WorldMatrix().Inverse().Apply(world);
  MarkWorldDirty();
}

float Object::Rotation() const {
  // A plain sum of angles, not wrapped: 270 under 180 gives 450. Mirroring by negative scales is
  // not considered.
  float r = _localRotation;
  for (const Object* o = _parent; o; o = o->_parent) r += o->_localRotation;
  return r;
}

void Object::SetRotation(float worldDegrees) {
  // For a world angle of 90 under a parent at 30, the local angle becomes 60.
  _localRotation = worldDegrees - (_parent ? _parent->Rotation() : 0.f);
  MarkWorldDirty();
}

Vec3 Object::LossyScale() const {
  // Multiplies per axis and ignores rotation, so it is not exact where a rotated object sits under
  // a parent with uneven scale.
  Vec3 s = _localScale;
  for (const Object* o = _parent; o; o = o->_parent)
    s = {s.x * o->_localScale.x, s.y * o->_localScale.y, s.z * o->_localScale.z};
  return s;
}

// [SECTION] components

Component* Object::Attach(std::unique_ptr<Component> c, std::string_view typeName) {
  if (_destroyed) {
    Debug::LogError("AddComponent<" + std::string(typeName) + ">: '" + _name + "' is destroyed");
    return nullptr;
  }
  Component* raw = c.get();
  raw->_object = this;
  raw->_typeName = typeName;
  raw->_instanceId = Engine::NextInstanceId();
  raw->_handle = Handles::Allocate(raw);
  // The component is fully linked before OnAttached runs, since that call may reach code that
  // looks it up or destroys it; a component destroyed by then is reported as null.
  _components.push_back(std::move(c));
  Engine::OnAttached(*raw);
  return raw->_destroyed ? nullptr : raw;
}

Component* Object::AddComponent(std::string_view typeName) {
  const ClassInfo* info = Schema::Find(typeName);
  if (!info || !info->create) {
    Debug::LogError("AddComponent(\"" + std::string(typeName) + "\") on '" + _name +
                    "': no component class of that name is registered");
    return nullptr;
  }
  return Attach(info->create(), info->name);
}

Component* Object::ComponentAt(int index) const {
  if (index < 0 || index >= ComponentCount()) return nullptr;
  return _components[static_cast<std::size_t>(index)].get();
}

// [SECTION] world-level operations

std::unique_ptr<Object> Object::CloneTree(const Object& src, CopyContext& ctx,
                                          std::vector<std::pair<const Component*, Component*>>& pairs) {
  auto dst = NewObject(src._name);
  dst->_tag = src._tag;
  dst->_layer = src._layer;
  dst->_activeSelf = src._activeSelf;
  dst->_localPosition = src._localPosition;
  dst->_localRotation = src._localRotation;
  dst->_localScale = src._localScale;
  // Records which new handle stands for the old one, so that references inside the copied tree can
  // be pointed at the copies.
  ctx.remap[CopyContext::Key(src._handle)] = dst->_handle;
  dst->_components.reserve(src._components.size());
  for (const auto& c : src._components) {
    if (c->_destroyed) continue;
    const ClassInfo* info = Schema::Find(c->TypeName());
    // A component that cannot be created is skipped and the rest of the tree is still copied.
    if (!info || !info->create) {
      Debug::LogError("Instantiate: component " + std::string(c->TypeName()) + " on '" + src._name +
                      "' cannot be made by name (register it, and give it a default constructor); left out");
      continue;
    }
    std::unique_ptr<Component> copy = info->create();
    copy->_object = dst.get();
    copy->_typeName = info->name;
    copy->_instanceId = Engine::NextInstanceId();
    copy->_handle = Handles::Allocate(copy.get());
    copy->_enabled = c->_enabled;
    ctx.remap[CopyContext::Key(c->_handle)] = copy->_handle;
    // Field values are not copied here; the pair is kept for InstantiateImpl to fill in later.
    pairs.emplace_back(c.get(), copy.get());
    dst->_components.push_back(std::move(copy));
  }
  dst->_children.reserve(src._children.size());
  for (const auto& child : src._children) {
    if (child->_destroyed) continue;
    auto copy = CloneTree(*child, ctx, pairs);
    copy->_parent = dst.get();
    dst->_children.push_back(std::move(copy));
  }
  return dst;
}

Object* InstantiateImpl(const Object* original, Object* parent, Scene* scene) {
  if (!original || original->_destroyed) {
    Debug::LogError("Instantiate: the original is null or destroyed");
    return nullptr;
  }
  if (parent && parent->_destroyed) parent = nullptr;
  CopyContext ctx;
  ctx.remap.reserve(64);
  std::vector<std::pair<const Component*, Component*>> pairs;
  pairs.reserve(32);
  std::unique_ptr<Object> copy = Object::CloneTree(*original, ctx, pairs);

  // Fields after the whole tree exists, so references inside it can be remapped.
  std::vector<const void*> addresses;
  for (auto& [src, dst] : pairs) {
    // Needs no null check: CloneTree makes a pair only for a component whose class it found and
    // created.
    const ClassInfo* info = Schema::Find(dst->TypeName());
    addresses.clear();
    FieldGatherer gather{addresses};
    info->gather(*src, gather);
    FieldCopier copier{addresses, ctx};
    info->copy(*dst, copier);
  }

  Object* root = copy.get();
  // A parent's scene overrides the `scene` argument; the active scene is the last resort.
  if (parent) scene = parent->_scene;
  if (!scene) scene = &Engine::ActiveScene();
  root->_parent = parent;
  root->MarkWorldDirty();
  (parent ? parent->_children : scene->_roots).push_back(std::move(copy));
  // Must precede the activity test, which reads _scene. A copy placed in a scene that is not
  // loaded gets no activation.
  root->SetSceneRecursive(scene);
  if (root->ActiveInHierarchy()) Engine::OnActivation(*root, true);
  return root;
}

Object* Instantiate(const Object* original, Object* parent) {
  return InstantiateImpl(original, parent, nullptr);
}
Object* Instantiate(const Object* original, Scene& scene) {
  return InstantiateImpl(original, nullptr, &scene);
}

Object* Instantiate(const Object* original, Vec3 position, Object* parent) {
  Object* o = Instantiate(original, parent);
  // Runs after the copy is linked and OnActivation has been called, so that call still sees the
  // original's local position.
  if (o) o->SetPosition(position);
  return o;
}

namespace detail {
Component* CorrespondingComponent(const Object* originalRoot, const Component* original, Object* copyRoot) {
  // Same child-index path, same component index.
  std::vector<int> path;
  for (const Object* o = original->GetObject(); o != originalRoot && o; o = o->Parent())
    path.push_back(o->GetSiblingIndex());
  Object* o = copyRoot;
  // The indices were collected from the component's object upwards, so they are replayed in
  // reverse, from the root down.
  for (auto it = path.rbegin(); it != path.rend() && o; ++it) o = o->GetChild(*it);
  if (!o) return nullptr;
  const Object* srcObj = original->GetObject();
  // k counts earlier components of the same type. For the second of its type k is 1: the first
  // match below lowers it to 0 and the second is returned.
  int k = 0;
  for (int i = 0; i < srcObj->ComponentCount(); ++i) {
    if (srcObj->ComponentAt(i) == original) break;
    if (srcObj->ComponentAt(i)->TypeName() == original->TypeName()) ++k;
  }
  for (int i = 0; i < o->ComponentCount(); ++i)
    if (o->ComponentAt(i)->TypeName() == original->TypeName() && k-- == 0) return o->ComponentAt(i);
  return nullptr;
}

std::vector<Object*> LoadedRoots() {
  // The active scene's roots come before the kept ones, which decides who wins in the searches
  // below.
  std::vector<Object*> roots = Engine::ActiveScene().Roots();
  auto kept = Engine::KeptScene().Roots();
  roots.insert(roots.end(), kept.begin(), kept.end());
  return roots;
}
}  // namespace detail

void Destroy(Object* obj, float delaySeconds) {
  if (!obj || obj->IsDestroyed()) return;
  Scene* scene = obj->GetScene();
  // Objects outside a loaded scene, such as templates, are refused, so passing an original instead
  // of its copy does no damage.
  if (scene != &Engine::ActiveScene() && scene != &Engine::KeptScene() && !(scene && scene->IsLoaded())) {
    Debug::LogError("Destroy: '" + obj->Name() + "' is a template or belongs to no loaded scene; not destroyed");
    return;
  }
  Engine::QueueDestroy(obj, nullptr, delaySeconds);
}

void Destroy(Component* component, float delaySeconds) {
  if (!component) return;
  Engine::QueueDestroy(nullptr, component, delaySeconds);
}

void DontDestroyOnLoad(Object* obj) {
  if (!obj || obj->IsDestroyed()) return;
  detail::DrawOrderChanged();
  // The whole tree moves to the kept scene, even when obj is deep inside it, because only roots
  // are owned by a scene.
  Object* root = obj->Root();
  Scene& kept = Engine::KeptScene();
  if (root->_scene == &kept) return;
  if (root->_scene != &Engine::ActiveScene()) {
    Debug::LogError("DontDestroyOnLoad: '" + root->Name() + "' is not in the running scene");
    return;
  }
  auto& from = root->_scene->_roots;
  auto it = std::find_if(from.begin(), from.end(), [root](const auto& p) { return p.get() == root; });
  if (it == from.end()) return;
  std::unique_ptr<Object> owned = std::move(*it);
  from.erase(it);
  kept._roots.push_back(std::move(owned));
  root->SetSceneRecursive(&kept);
}

namespace {
void CollectTagged(Object* o, std::string_view tag, std::vector<Object*>& out) {
  // An inactive object hides its whole subtree. Parents are listed before their children, and
  // children in sibling order.
  if (!o->ActiveInHierarchy()) return;
  if (o->CompareTag(tag)) out.push_back(o);
  for (int i = 0; i < o->ChildCount(); ++i) CollectTagged(o->GetChild(i), tag, out);
}
}  // namespace

std::vector<Object*> FindObjectsWithTag(std::string_view tag) {
  std::vector<Object*> out;
  for (Object* root : detail::LoadedRoots()) CollectTagged(root, tag, out);
  return out;
}

Object* FindObjectWithTag(std::string_view tag) {
  auto all = FindObjectsWithTag(tag);
  return all.empty() ? nullptr : all.front();
}

Object* FindObjectByPath(std::string_view path) {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  const std::size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  // "/Menu/Panel/Close" splits into root name "Menu" and rest "Panel/Close". For a bare root name
  // the rest is empty and Find returns the root itself.
  const std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  for (Object* root : detail::LoadedRoots())
    if (!root->IsDestroyed() && root->Name() == rootName)
      if (Object* found = root->Find(rest)) return found;
  return nullptr;
}

}  // namespace platform
