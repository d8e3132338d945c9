/*
 * Holds the non-template half of the schema: error text with JSON paths, the float and reference
 * codecs, the class registry and the asset resolver hook. The templates in the header do the
 * per-type work and call in here. Errors are gathered in the context rather than thrown, so one
 * read can report several faults. The registry and the resolver are process-wide state without
 * locks; classes must be registered before a lookup by name can find them.
 */
#include "platform/core/schema.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "platform/core/debug.h"
#include "platform/core/process_state.h"
#include "platform/core/scene.h"

namespace platform {

// [SECTION] contexts

std::string ReadContext::PathText() const {
  if (_path.empty()) return "/";
  std::string out;
  for (const auto& seg : _path) out += "/" + seg;
  return out;
}

void ReadContext::Error(std::string_view message) {
  _errors.push_back(PathText() + ": " + std::string(message));
}

void ReadContext::ErrorAt(std::string_view jsonPath, std::string_view message) {
  _errors.push_back(std::string(jsonPath) + ": " + std::string(message));
}

std::string ReadContext::ErrorText() const {
  std::string out = _file + ": ";
  for (std::size_t i = 0; i < _errors.size(); ++i) {
    if (i) out += "; ";
    out += _errors[i];
  }
  return out;
}

// Must run after the record's fields have been visited, because that visit fills `seen`; run
// earlier, it would report every unreserved key.
void JsonFieldReader::CheckUnknown(std::initializer_list<std::string_view> reserved) {
  for (auto it = in.begin(); it != in.end(); ++it) {
    const std::string& key = it.key();
    if (std::find(seen.begin(), seen.end(), key) != seen.end()) continue;
    if (std::find(reserved.begin(), reserved.end(), key) != reserved.end()) continue;
    ctx.Error("unknown field \"" + key + "\"");
  }
}

// [SECTION] codecs

bool ReadFloats(const Json& j, float* out, int minCount, int maxCount, ReadContext& ctx) {
  if (!j.is_array() || static_cast<int>(j.size()) < minCount || static_cast<int>(j.size()) > maxCount) {
    ctx.Error("expected an array of " + std::to_string(minCount) +
              (minCount == maxCount ? "" : "-" + std::to_string(maxCount)) + " numbers");
    return false;
  }
  for (std::size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) {
      ctx.PushIndex(i);
      ctx.Error("expected a number");
      ctx.Pop();
      return false;
    }
    const float value = static_cast<float>(j[i].get<double>());
    // A finite double can still overflow the narrowing: 1e39 becomes infinity as a float and is
    // rejected here. Elements before the bad one are already in `out`, so a false return may leave
    // it partly written.
    if (!std::isfinite(value)) {
      ctx.PushIndex(i);
      ctx.Error("number out of range");
      ctx.Pop();
      return false;
    }
    out[i] = value;
  }
  return true;
}

OrderedJson WriteFloat(double value) {
  if (!std::isfinite(value)) return nullptr;
  // The shortest text that reads back as the same float, so 0.1f is written 0.1, not 0.10000000149011612.
  const float f = static_cast<float>(value);
  // A double that is no exact float, such as the double 0.1, skips this and is returned unrounded.
  if (static_cast<double>(f) == value) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, f);
    return std::stod(std::string(buf, res.ptr));
  }
  return value;
}

// Builds the path from the target upwards: for C under B under `root` it goes "C", then "B/C". The
// result is empty when target is `root`, and runs from the topmost ancestor when `root` is not
// above it.
std::string RelativePath(const Object* root, const Object* target) {
  std::string path;
  for (const Object* o = target; o && o != root; o = o->Parent())
    path = path.empty() ? o->Name() : o->Name() + "/" + path;
  return path;
}

OrderedJson WriteRef(const Object* obj, const WriteContext& ctx) {
  if (!obj) return nullptr;
  if (ctx.root && obj->IsChildOf(ctx.root)) {
    std::string rel = RelativePath(ctx.root, obj);
    return rel.empty() ? "." : rel;
  }
  // Outside the root, only an object in a loaded scene gets an absolute path; other targets are
  // written as null.
  if (obj->GetScene() && obj->GetScene()->IsLoaded()) return "/" + obj->Path();
  return nullptr;
}

// [SECTION] registry

namespace {
std::map<std::string, ClassInfo, std::less<>>& Registry() {
  // Built on first use, so registrations made by static initialisers in other source files work in
  // whatever order they run.
  static std::map<std::string, ClassInfo, std::less<>> registry;
  return registry;
}
}  // namespace

void ReportReservedField(std::string_view typeName, std::string_view field) {
  Debug::LogError(std::string(typeName) + ": a field may not be named \"" + std::string(field) +
                  "\" (content uses that key for the component itself); rename it in Fields");
}

void Schema::Add(const ClassInfo& info) {
  // A second registration under the same name overwrites the entry in place, so pointers handed
  // out by Find stay valid.
  Registry()[std::string(info.name)] = info;
}

const ClassInfo* Schema::Find(std::string_view typeName) {
  auto& r = Registry();
  auto it = r.find(typeName);
  return it == r.end() ? nullptr : &it->second;
}

std::vector<std::string_view> Schema::Names() {
  std::vector<std::string_view> out;
  for (auto& [name, info] : Registry()) out.push_back(info.name);
  return out;
}

OrderedJson WriteComponentFields(const Component& c, const WriteContext& ctx) {
  OrderedJson out = OrderedJson::object();
  // A component whose type is not registered yields an empty object, not an error.
  if (const ClassInfo* info = Schema::Find(c.TypeName())) {
    JsonFieldWriter writer{out, ctx};
    info->write(c, writer);
  }
  return out;
}

// [SECTION] asset resolution hook

namespace detail {
namespace {
AssetResolver& Resolver() {
  static AssetResolver resolver;
  return resolver;
}
}  // namespace
void SetAssetResolver(AssetResolver resolver) {
  Resolver() = std::move(resolver);
}
Asset* ResolveAsset(std::type_index type, std::string_view path, std::string& error) {
  // Calling an empty std::function would throw, so a missing resolver is reported through `error`
  // instead.
  if (!Resolver()) {
    error = "no asset loader is installed to load \"" + std::string(path) + "\"";
    return nullptr;
  }
  return Resolver()(type, path, error);
}
}  // namespace detail

}  // namespace platform
