// The reflection schema. A class lists its serialised fields once, in order, with a member template
//   template <class V> void Fields(V& v) { Base::Fields(v); v("speed", speed); v("target", target); }
// and components register once (PLATFORM_REGISTER_COMPONENT in their .cpp) with their dotted name and a
// factory. The same list serves reading templates and scenes, Instantiate (a field-by-field copy that remaps
// references into the copied tree) and writing debug dumps. Field kinds: bool, integers, enums, floats,
// strings, Vec2, Vec3, Color, std::vector of any kind, Ref<T>, AssetRef<T>, and nested records with Fields.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/asset.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/type_name.h"

namespace platform {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// [SECTION] contexts

// Reading: tracks the JSON path for messages and defers reference fix-ups until the whole tree exists.
class ReadContext {
 public:
  explicit ReadContext(std::string file) : _file(std::move(file)) {}

  void Push(std::string_view segment) { _path.emplace_back(segment); }
  void PushIndex(std::size_t i) { _path.push_back(std::to_string(i)); }
  void Pop() { _path.pop_back(); }
  // "/components/0/speed".
  std::string PathText() const;
  // Records an error at the current path. Reading goes on to report further faults; the request fails.
  void Error(std::string_view message);
  // Records an error at `jsonPath` (a path remembered earlier, such as a deferred reference's).
  void ErrorAt(std::string_view jsonPath, std::string_view message);
  bool Ok() const { return _errors.empty(); }
  const std::vector<std::string>& Errors() const { return _errors; }
  // "file: /path: message; ..." for the log.
  std::string ErrorText() const;
  const std::string& File() const { return _file; }

  // Reference fix-ups, resolved by the tree reader once every object exists. A path is relative to the root of
  // the tree being read ("." is that root), or, where absolute paths are allowed (scenes), "/Root/Child".
  struct Fixup {
    std::string path;      // as written in the file
    std::string jsonPath;  // where it was written, for messages
    Object* treeRoot;
    std::function<bool(Object* target)> assign;
  };
  void AddFixup(std::string refPath, std::function<bool(Object*)> assign) {
    _fixups.push_back({std::move(refPath), PathText(), treeRoot, std::move(assign)});
  }
  // Set by the tree reader.
  Object* treeRoot = nullptr;
  Scene* scene = nullptr;
  bool allowAbsolute = false;  // scenes may refer across root trees
  bool deferFixups = false;    // the scene reader resolves once all roots exist
  std::vector<Fixup>& Fixups() { return _fixups; }

 private:
  std::string _file;
  std::vector<std::string> _path;
  std::vector<std::string> _errors;
  std::vector<Fixup> _fixups;
};

// Writing: references are written as paths relative to `root` (or absolute "/Root/Child" outside it).
struct WriteContext {
  const Object* root = nullptr;
};

// Copying: maps every object and component handle of the original tree to its copy.
struct CopyContext {
  std::unordered_map<uint64_t, Handle> remap;
  static uint64_t Key(Handle h) { return (uint64_t{h.index} << 32) | h.generation; }
  Handle Map(Handle h) const {
    auto it = remap.find(Key(h));
    return it == remap.end() ? h : it->second;
  }
};

// [SECTION] field codecs

struct FieldProbe {
  template <class F>
  void operator()(std::string_view, F&) {}
};
template <class R>
concept HasFields = requires(R& r, FieldProbe& p) {
  r.Fields(p);
};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
template <class T>
struct IsAssetRef : std::false_type {};
template <class T>
struct IsAssetRef<AssetRef<T>> : std::true_type {};

std::string RelativePath(const Object* root, const Object* target);
bool ReadFloats(const Json& j, float* out, int minCount, int maxCount, ReadContext& ctx);

struct JsonFieldReader;
struct JsonFieldWriter;
struct FieldCopier;

template <class F>
void ReadValue(F& field, const Json& j, ReadContext& ctx);
template <class F>
OrderedJson WriteValue(const F& field, const WriteContext& ctx);
template <class F>
void CopyValue(const F& src, F& dst, const CopyContext& ctx);

// Visits a record's fields, reading each present member; unknown members are errors (they are typos in content).
struct JsonFieldReader {
  const Json& in;
  ReadContext& ctx;
  std::vector<std::string_view> seen;
  template <class F>
  void operator()(std::string_view name, F& field) {
    seen.push_back(name);
    auto it = in.find(name);
    if (it == in.end()) return;
    ctx.Push(name);
    ReadValue(field, *it, ctx);
    ctx.Pop();
  }
  // Reports members of `in` that no field took, except those in `reserved`.
  void CheckUnknown(std::initializer_list<std::string_view> reserved);
};

struct JsonFieldWriter {
  OrderedJson& out;
  const WriteContext& ctx;
  template <class F>
  void operator()(std::string_view name, F& field) {
    out[std::string(name)] = WriteValue(static_cast<const F&>(field), ctx);
  }
};

// Copies fields by visiting the source (collecting addresses) and then the copy, in the same order.
struct FieldGatherer {
  std::vector<const void*>& out;
  template <class F>
  void operator()(std::string_view, F& field) {
    out.push_back(&field);
  }
};
struct FieldCopier {
  const std::vector<const void*>& src;
  const CopyContext& ctx;
  std::size_t next = 0;
  template <class F>
  void operator()(std::string_view, F& field) {
    CopyValue(*static_cast<const F*>(src[next++]), field, ctx);
  }
};

void ReportReservedField(std::string_view typeName, std::string_view field);

// Reports fields whose names clash with the reserved keys of a component in content.
struct FieldNameCheck {
  std::string_view typeName;
  template <class F>
  void operator()(std::string_view name, F&) {
    if (name == "type" || name == "enabled") ReportReservedField(typeName, name);
  }
};

template <class R>
void VisitFields(R& record, auto& visitor) {
  if constexpr (requires { record.Fields(visitor); }) record.Fields(visitor);
}

template <class F>
void ReadValue(F& field, const Json& j, ReadContext& ctx) {
  if constexpr (std::is_same_v<F, bool>) {
    if (!j.is_boolean()) return ctx.Error("expected true or false");
    field = j.get<bool>();
  } else if constexpr (std::is_enum_v<F>) {
    using U = std::underlying_type_t<F>;
    U raw{};
    ReadValue(raw, j, ctx);
    field = static_cast<F>(raw);
  } else if constexpr (std::is_integral_v<F>) {
    if (!j.is_number()) return ctx.Error("expected an integer");
    if (j.is_number_float()) {
      double d = j.get<double>();
      if (d != static_cast<double>(static_cast<int64_t>(d))) return ctx.Error("expected an integer, got a fraction");
    }
    if (j.is_number_unsigned() ? j.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<F>::max())
                               : (j.get<double>() < static_cast<double>(std::numeric_limits<F>::min()) ||
                                  j.get<double>() > static_cast<double>(std::numeric_limits<F>::max())))
      return ctx.Error("integer out of range");
    field = j.is_number_unsigned() ? static_cast<F>(j.get<uint64_t>()) : static_cast<F>(j.get<int64_t>());
  } else if constexpr (std::is_floating_point_v<F>) {
    if (!j.is_number()) return ctx.Error("expected a number");
    const F value = static_cast<F>(j.get<double>());
    if (!std::isfinite(value)) return ctx.Error("number out of range");
    field = value;
  } else if constexpr (std::is_same_v<F, std::string>) {
    if (!j.is_string()) return ctx.Error("expected a string");
    field = j.get<std::string>();
  } else if constexpr (std::is_same_v<F, Vec2>) {
    ReadFloats(j, &field.x, 2, 2, ctx);
  } else if constexpr (std::is_same_v<F, Vec3>) {
    ReadFloats(j, &field.x, 2, 3, ctx);
  } else if constexpr (std::is_same_v<F, Color>) {
    if (j.is_array() && j.size() == 3) field.a = 1;
    ReadFloats(j, &field.r, 3, 4, ctx);
  } else if constexpr (IsVector<F>::value) {
    if (!j.is_array()) return ctx.Error("expected an array");
    F out(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      ctx.PushIndex(i);
      if constexpr (std::is_same_v<F, std::vector<bool>>) {
        bool b = false;
        ReadValue(b, j[i], ctx);
        out[i] = b;
      } else {
        ReadValue(out[i], j[i], ctx);
      }
      ctx.Pop();
    }
    field = std::move(out);
  } else if constexpr (IsRef<F>::value) {
    if (j.is_null()) {
      field = nullptr;
      return;
    }
    if (!j.is_string()) return ctx.Error("expected a path to an object, or null");
    using T = std::remove_pointer_t<decltype(field.Get())>;
    F* slot = &field;
    ctx.AddFixup(j.get<std::string>(), [slot](Object* target) {
      if constexpr (std::is_same_v<T, Object>) {
        *slot = target;
        return true;
      } else {
        T* c = target->GetComponent<T>();
        *slot = c;
        return c != nullptr;
      }
    });
  } else if constexpr (IsAssetRef<F>::value) {
    if (j.is_null()) {
      field = F();
      return;
    }
    if (!j.is_string()) return ctx.Error("expected an asset path, or null");
    std::string error;
    if (!field.Resolve(j.get<std::string>(), error)) ctx.Error(error);
  } else if constexpr (HasFields<F>) {
    if (!j.is_object()) return ctx.Error("expected an object");
    JsonFieldReader reader{j, ctx, {}};
    VisitFields(field, reader);
    reader.CheckUnknown({});
  } else {
    static_assert(sizeof(F) == 0, "this field type has no codec");
  }
}

OrderedJson WriteFloat(double value);
OrderedJson WriteRef(const Object* target, const WriteContext& ctx);

template <class F>
OrderedJson WriteValue(const F& field, const WriteContext& ctx) {
  if constexpr (std::is_integral_v<F>) {  // bool included: nlohmann writes it as true/false
    return field;
  } else if constexpr (std::is_enum_v<F>) {
    return static_cast<std::underlying_type_t<F>>(field);
  } else if constexpr (std::is_floating_point_v<F>) {
    return WriteFloat(static_cast<double>(field));
  } else if constexpr (std::is_same_v<F, std::string>) {
    return field;
  } else if constexpr (std::is_same_v<F, Vec2>) {
    return OrderedJson::array({WriteFloat(field.x), WriteFloat(field.y)});
  } else if constexpr (std::is_same_v<F, Vec3>) {
    return OrderedJson::array({WriteFloat(field.x), WriteFloat(field.y), WriteFloat(field.z)});
  } else if constexpr (std::is_same_v<F, Color>) {
    return OrderedJson::array({WriteFloat(field.r), WriteFloat(field.g), WriteFloat(field.b), WriteFloat(field.a)});
  } else if constexpr (IsVector<F>::value) {
    OrderedJson out = OrderedJson::array();
    for (const auto& item : field) {
      if constexpr (std::is_same_v<F, std::vector<bool>>)
        out.push_back(static_cast<bool>(item));
      else
        out.push_back(WriteValue(item, ctx));
    }
    return out;
  } else if constexpr (IsRef<F>::value) {
    using T = std::remove_pointer_t<decltype(field.Get())>;
    if constexpr (std::is_same_v<T, Object>)
      return WriteRef(field.Get(), ctx);
    else
      return WriteRef(field.Get() ? field.Get()->GetObject() : nullptr, ctx);
  } else if constexpr (IsAssetRef<F>::value) {
    return field.Path().empty() ? OrderedJson(nullptr) : OrderedJson(field.Path());
  } else if constexpr (HasFields<F>) {
    OrderedJson out = OrderedJson::object();
    JsonFieldWriter writer{out, ctx};
    VisitFields(const_cast<F&>(field), writer);
    return out;
  } else {
    static_assert(sizeof(F) == 0, "this field type has no codec");
  }
}

template <class F>
void CopyValue(const F& src, F& dst, const CopyContext& ctx) {
  if constexpr (IsRef<F>::value) {
    dst = F::FromHandle(ctx.Map(src.GetHandle()));
  } else if constexpr (IsVector<F>::value && !std::is_same_v<F, std::vector<bool>>) {
    dst.resize(src.size());
    for (std::size_t i = 0; i < src.size(); ++i) CopyValue(src[i], dst[i], ctx);
  } else if constexpr (HasFields<F>) {
    // Records may hold references: copy member by member so they are remapped too.
    std::vector<const void*> addresses;
    FieldGatherer gather{addresses};
    VisitFields(const_cast<F&>(src), gather);
    FieldCopier copier{addresses, ctx};
    VisitFields(dst, copier);
  } else {
    dst = src;
  }
}

// [SECTION] the class registry

struct ClassInfo {
  std::string_view name;
  std::unique_ptr<Component> (*create)() = nullptr;  // nullptr: not default-constructible, cannot be copied
  void (*read)(Component&, JsonFieldReader&) = nullptr;
  void (*write)(const Component&, JsonFieldWriter&) = nullptr;
  void (*gather)(const Component&, FieldGatherer&) = nullptr;
  void (*copy)(Component&, FieldCopier&) = nullptr;
};

class Schema {
 public:
  // Registers T under its dotted name; safe to call again.
  template <class T>
  static bool Register();
  static const ClassInfo* Find(std::string_view typeName);
  static std::vector<std::string_view> Names();

 private:
  static void Add(const ClassInfo& info);
};

template <class T>
bool Schema::Register() {
  static_assert(std::is_base_of_v<Component, T>);
  static const bool kDone = [] {
    ClassInfo info;
    info.name = TypeNameOf<T>();
    if constexpr (std::is_default_constructible_v<T>)
      info.create = [] {
        auto c = std::make_unique<T>();
        detail::ComponentHooks::Mark(*c);
        return std::unique_ptr<Component>(std::move(c));
      };
    info.read = [](Component& c, JsonFieldReader& v) { VisitFields(static_cast<T&>(c), v); };
    info.write = [](const Component& c, JsonFieldWriter& v) {
      VisitFields(const_cast<T&>(static_cast<const T&>(c)), v);
    };
    info.gather = [](const Component& c, FieldGatherer& v) {
      VisitFields(const_cast<T&>(static_cast<const T&>(c)), v);
    };
    info.copy = [](Component& c, FieldCopier& v) { VisitFields(static_cast<T&>(c), v); };
    if constexpr (std::is_default_constructible_v<T>) {
      // "type" and "enabled" are the component's own keys in content; a field of that name could never be read.
      T probe;
      FieldNameCheck check{info.name};
      VisitFields(probe, check);
    }
    Add(info);
    return true;
  }();
  return kDone;
}

template <class T>
bool RegisterComponentType() {
  return Schema::Register<T>();
}

// Writes a component's registered fields as a JSON object.
OrderedJson WriteComponentFields(const Component& c, const WriteContext& ctx);

#define PLATFORM_CONCAT_INNER(a, b) a##b
#define PLATFORM_CONCAT(a, b) PLATFORM_CONCAT_INNER(a, b)
// Registers a component class with the schema at start-up (use once, in the class's .cpp).
#define PLATFORM_REGISTER_COMPONENT(T) \
  static const bool PLATFORM_CONCAT(kSchemaRegistered_, __COUNTER__) = ::platform::Schema::Register<T>()

}  // namespace platform
