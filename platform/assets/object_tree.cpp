// Object trees in JSON, the form of templates (*.prefab.json) and of each root object of a scene:
//   {"name": "Coin", "active": true, "tag": "Untagged", "layer": 0 | "UI", "position": [x, y(, z)],
//    "rotation": degrees, "scale": [x, y(, z)], "prefab": "Prefabs/Game/Coin" (start from a template's copy),
//    "components": [{"type": "Vok_Coin", "enabled": true, ...fields}], "children": [...]}
// Every key is optional. With "prefab", a listed component overrides the fields of the copy's first component of
// that type (the next one for a repeated type), and listed children are added.
#include <algorithm>
#include <array>
#include <map>

#include "platform/assets/assets.h"
#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/layers.h"
#include "platform/core/scene.h"

namespace platform {
namespace {

// The keys ReadNode accepts. Any other key is reported as an error, and one error is enough for
// ReadObjectTree to discard the tree, so a key newly handled in ReadNode must be listed here too.
constexpr std::array<std::string_view, 10> kObjectKeys = {"name",     "active", "tag",    "layer",      "position",
                                                          "rotation", "scale",  "prefab", "components", "children"};

// Finds the object a reference names, or returns null with the reason in `why`. A leading slash
// starts from the scene's roots: "/Canvas/Panel/Title" splits into the root name "Canvas" and the
// rest "Panel/Title". Without the slash, the path is looked up from the root of the tree the
// reference was read in.
Object* ResolvePath(const ReadContext::Fixup& f, Scene* scene, bool allowAbsolute, std::string& why) {
  std::string_view path = f.path;
  if (!path.empty() && path.front() == '/') {
    if (!allowAbsolute || !scene) {
      why = "absolute paths are only allowed in scenes";
      return nullptr;
    }
    path.remove_prefix(1);
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    // Roots may share a name, so a root that lacks the rest of the path does not end the search;
    // the next one of that name is tried.
    for (Object* root : scene->Roots())
      if (root->Name() == rootName)
        if (Object* o = root->Find(rest)) return o;
    why = "no object at this path in the scene";
    return nullptr;
  }
  if (!f.treeRoot) {
    why = "no tree to resolve it in";
    return nullptr;
  }
  Object* o = f.treeRoot->Find(path);
  if (!o) why = "no object at this path under \"" + f.treeRoot->Name() + "\"";
  return o;
}

// An absent key leaves the object's own value alone, which is how a template's copy keeps the
// placement it came with.
void ReadTransform(const Json& node, Object& o, ReadContext& ctx) {
  if (auto it = node.find("position"); it != node.end()) {
    Vec3 p;
    ctx.Push("position");
    ReadFloats(*it, &p.x, 2, 3, ctx);
    ctx.Pop();
    o.SetLocalPosition(p);
  }
  if (auto it = node.find("rotation"); it != node.end()) {
    float r = 0;
    ctx.Push("rotation");
    ReadValue(r, *it, ctx);
    ctx.Pop();
    o.SetLocalRotation(r);
  }
  if (auto it = node.find("scale"); it != node.end()) {
    // Starts at 1 on every axis because z may be left out of the list, and a zero there would
    // flatten the object.
    Vec3 s{1, 1, 1};
    ctx.Push("scale");
    ReadFloats(*it, &s.x, 2, 3, ctx);
    ctx.Pop();
    o.SetLocalScale(s);
  }
}

// Applies the listed components in order. A bad entry is reported and skipped so that the later
// ones are still checked, and each way out of an entry must pop what it pushed or later errors
// would name the wrong place.
void ReadComponents(const Json& list, Object& o, ReadContext& ctx, bool fromPrefab) {
  if (!list.is_array()) return ctx.Error("expected an array of components");
  std::map<std::string_view, int> usedOfType;  // with a prefab: which existing component of a type comes next
  for (std::size_t i = 0; i < list.size(); ++i) {
    ctx.PushIndex(i);
    const Json& cj = list[i];
    if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
      ctx.Error("expected an object with a \"type\" name");
      ctx.Pop();
      continue;
    }
    const std::string typeName = cj["type"].get<std::string>();
    const ClassInfo* info = Schema::Find(typeName);
    // A class registered without a create function cannot be made from JSON, so it is refused like
    // an unknown name.
    if (!info || !info->create) {
      ctx.Push("type");
      ctx.Error("no component class \"" + typeName + "\" is registered");
      // Two levels are open here, "type" and the entry's index.
      ctx.Pop(), ctx.Pop();
      continue;
    }
    Component* c = nullptr;
    if (fromPrefab) {
      // Counts how many components of this type to pass over. For two "Vok_Coin" entries, the
      // first has skip 0 and takes the copy's first one; the second has skip 1, passes that one
      // and takes the next. If the copy has no second one, `c` stays null and a new component is
      // added below.
      int skip = usedOfType[info->name]++;
      for (int k = 0; k < o.ComponentCount() && !c; ++k)
        if (o.ComponentAt(k)->TypeName() == info->name && skip-- == 0) c = o.ComponentAt(k);
    }
    if (!c) c = o.AddComponent(typeName);
    if (!c) {
      ctx.Error("could not add \"" + typeName + "\"");
      ctx.Pop();
      continue;
    }
    if (auto it = cj.find("enabled"); it != cj.end()) {
      bool enabled = true;
      ctx.Push("enabled");
      ReadValue(enabled, *it, ctx);
      ctx.Pop();
      c->SetEnabled(enabled);
    }
    JsonFieldReader reader{cj, ctx, {}};
    info->read(*c, reader);
    // These two keys were handled above rather than by the component's own fields, so they are
    // named here to keep them from being reported as unknown.
    reader.CheckUnknown({"type", "enabled"});
    ctx.Pop();
  }
}

// Deeper than any hierarchy a game needs, and far inside what the reader's recursion can take on any stack.
constexpr int kMaxObjectDepth = 100;

// Builds one object, then calls itself for the children. Most mistakes are recorded in `ctx` and
// reading goes on, so one pass can report several; null is returned just when no object could be
// made. Cleaning up after errors is left to ReadObjectTree.
Object* ReadNode(const Json& node, ReadContext& ctx, Scene& scene, Object* parent, int depth) {
  // The top object has depth 1, so 100 levels are read and the 101st is refused.
  if (depth > kMaxObjectDepth) {
    ctx.Error("objects nested more than " + std::to_string(kMaxObjectDepth) + " deep; the tree is refused");
    return nullptr;
  }
  if (!node.is_object()) {
    ctx.Error("expected an object");
    return nullptr;
  }
  for (auto it = node.begin(); it != node.end(); ++it)
    if (std::find(kObjectKeys.begin(), kObjectKeys.end(), it.key()) == kObjectKeys.end()) {
      ctx.Push(it.key());
      ctx.Error("unknown key");
      ctx.Pop();
    }

  Object* o = nullptr;
  const bool fromPrefab = node.contains("prefab");
  if (fromPrefab) {
    ctx.Push("prefab");
    const Json& pj = node["prefab"];
    if (!pj.is_string()) {
      ctx.Error("expected a template path");
    } else if (Object* tpl = Assets::LoadTemplate(pj.get<std::string>())) {
      o = parent ? Instantiate(tpl, parent) : Instantiate(tpl, scene);
    } else {
      ctx.Error("template \"" + pj.get<std::string>() + "\" could not be loaded");
    }
    ctx.Pop();
    // Without a copy there is nothing to apply the other keys to, so they are not read.
    if (!o) return nullptr;
  } else {
    std::string name = "Object";
    if (auto it = node.find("name"); it != node.end()) {
      ctx.Push("name");
      ReadValue(name, *it, ctx);
      ctx.Pop();
    }
    o = parent ? Object::Create(name, parent) : Object::CreateRootIn(scene, name);
  }
  // A parent is created before its children, so the first object to arrive here is the top of the
  // tree, the one relative references start from.
  if (!ctx.treeRoot) ctx.treeRoot = o;

  // Read inactive, so nothing wakes before its fields are in place even in a running scene.
  bool active = o->ActiveSelf();
  o->SetActive(false);
  // Needed for a template's copy, which arrives with the template's name; an object created above
  // already has this one.
  if (auto it = node.find("name"); it != node.end() && it->is_string()) o->SetName(it->get<std::string>());
  if (auto it = node.find("active"); it != node.end()) {
    ctx.Push("active");
    ReadValue(active, *it, ctx);
    ctx.Pop();
  }
  if (auto it = node.find("tag"); it != node.end()) {
    std::string tag;
    ctx.Push("tag");
    ReadValue(tag, *it, ctx);
    ctx.Pop();
    o->SetTag(tag);
  }
  if (auto it = node.find("layer"); it != node.end()) {
    ctx.Push("layer");
    // Stays -1 when the value is unusable, and the object then keeps the layer it has.
    int layer = -1;
    if (it->is_string()) {
      layer = Layers::NameToLayer(it->get<std::string>());
      if (layer < 0) ctx.Error("unknown layer name \"" + it->get<std::string>() + "\"");
    } else if (it->is_number_integer() && it->get<int>() >= 0 && it->get<int>() <= 31) {
      layer = it->get<int>();
    } else {
      ctx.Error("expected a layer number 0-31 or a layer name");
    }
    if (layer >= 0) o->SetLayer(layer);
    ctx.Pop();
  }
  ReadTransform(node, *o, ctx);
  if (auto it = node.find("components"); it != node.end()) {
    ctx.Push("components");
    ReadComponents(*it, *o, ctx, fromPrefab);
    ctx.Pop();
  }
  if (auto it = node.find("children"); it != node.end()) {
    ctx.Push("children");
    if (!it->is_array()) {
      ctx.Error("expected an array of objects");
    } else {
      for (std::size_t i = 0; i < it->size(); ++i) {
        ctx.PushIndex(i);
        // The result can be ignored: a null child has already left an error in `ctx`, and that
        // makes ReadObjectTree drop the whole tree.
        ReadNode((*it)[i], ctx, scene, o, depth + 1);
        ctx.Pop();
      }
    }
    ctx.Pop();
  }
  // Comes last, once components and children are in place. Without an "active" key this restores
  // the state the object had before it was switched off for reading.
  o->SetActive(active);
  return o;
}

}  // namespace

// Connects the references gathered while reading. This waits until the objects exist, so a
// reference may name one that appears later in the JSON. Errors use the place saved with each
// reference, as the context has moved on by now. The list is emptied even when some failed, so a
// second call does not repeat them.
void ResolveFixups(ReadContext& ctx) {
  for (auto& f : ctx.Fixups()) {
    std::string why;
    Object* target = ResolvePath(f, ctx.scene, ctx.allowAbsolute, why);
    if (!target) {
      ctx.ErrorAt(f.jsonPath, "reference \"" + f.path + "\": " + why);
      continue;
    }
    if (!f.assign(target)) ctx.ErrorAt(f.jsonPath, "reference \"" + f.path + "\": the object has no such component");
  }
  ctx.Fixups().clear();
}

// Reads a whole tree or nothing: any error added during the call destroys what was built and
// returns null. The previous tree root is put back at the end, so one context can serve nested or
// successive reads.
Object* ReadObjectTree(const Json& node, ReadContext& ctx, Scene& scene, Object* parent) {
  Object* outerRoot = ctx.treeRoot;
  ctx.treeRoot = nullptr;
  if (!ctx.scene) ctx.scene = &scene;
  // The context may already hold errors from other trees. With 2 before and 2 after, this tree is
  // kept; with 3 after, it is dropped.
  const std::size_t errorsBefore = ctx.Errors().size();
  Object* root = ReadNode(node, ctx, scene, parent, 1);
  // When deferred, the references stay in the context for the caller to resolve later, and errors
  // found then can no longer drop this tree here.
  if (!ctx.deferFixups) ResolveFixups(ctx);
  ctx.treeRoot = outerRoot;
  if (root && ctx.Errors().size() != errorsBefore) {
    // Nothing half-made stays behind, and no deferred reference may point into it.
    std::erase_if(ctx.Fixups(), [root](const ReadContext::Fixup& f) { return f.treeRoot == root; });
    Engine::DestroyNow(*root);
    return nullptr;
  }
  return root;
}

// Writes every value in full and no "prefab" key, so an object that came from a template is read
// back without needing it.
OrderedJson WriteObjectTree(const Object& obj) {
  WriteContext ctx{&obj};
  // A local struct rather than a lambda, so that Node can call itself for the children.
  struct Writer {
    const WriteContext& ctx;
    OrderedJson Node(const Object& o) const {
      OrderedJson j = OrderedJson::object();
      j["name"] = o.Name();
      j["active"] = o.ActiveSelf();
      j["tag"] = o.Tag();
      j["layer"] = o.Layer();
      j["position"] = WriteValue(o.LocalPosition(), ctx);
      j["rotation"] = WriteFloat(o.LocalRotation());
      j["scale"] = WriteValue(o.LocalScale(), ctx);
      OrderedJson comps = OrderedJson::array();
      for (int i = 0; i < o.ComponentCount(); ++i) {
        const Component* c = o.ComponentAt(i);
        OrderedJson cj = OrderedJson::object();
        cj["type"] = std::string(c->TypeName());
        cj["enabled"] = c->Enabled();
        OrderedJson fields = WriteComponentFields(*c, ctx);
        // Fields sit beside "type" and "enabled" in the same JSON object, so a component field
        // with either name would overwrite the value set above.
        for (auto& [k, v] : fields.items()) cj[k] = v;
        comps.push_back(std::move(cj));
      }
      j["components"] = std::move(comps);
      OrderedJson children = OrderedJson::array();
      for (int i = 0; i < o.ChildCount(); ++i) children.push_back(Node(*o.GetChild(i)));
      j["children"] = std::move(children);
      return j;
    }
  };
  return Writer{ctx}.Node(obj);
}

}  // namespace platform
