// JSON records, like a mainstream engine's JSON utility: a record lists its public fields once, in declaration
// order, with a member template that serves both writing and reading (the way cereal's `serialize` does):
//
//   struct SoundSettings {
//     float BGValue = 1;
//     bool IsShake = true;
//     template <class V> void Fields(V& v) { v("BGValue", BGValue); v("IsShake", IsShake); }
//   };
//
// `Fields` must only hand members to the visitor. The writer reaches it through a const_cast and only reads.
// Field types: bool, integers (range-checked), enums (as their integer), float, double, std::string,
// std::vector<T>, std::optional<T> (null when absent: how an absent array is stored) and nested records.
// Does not log on bad input: FromJsonOverwrite reports through its result and `error`, and the caller decides.
// Thread rule: any thread; the functions keep no state.
#pragma once

#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

using OrderedJson = nlohmann::ordered_json;

namespace json_detail {
struct FieldProbe {
  template <class T>
  void operator()(std::string_view /*name*/, T& /*member*/) {}
};
}  // namespace json_detail

// A type whose public fields are listed by `template <class V> void Fields(V&)`.
template <class R>
concept JsonRecord = std::is_class_v<R> && requires(R& record, json_detail::FieldProbe& probe) {
  record.Fields(probe);
};

// Calls record.Fields(visitor). On a const record the visitor must take its members by const reference.
// Constrained, so that where the reflection schema's VisitFields (which also takes classes without Fields) is
// visible too, a record picks this one instead of the call being ambiguous.
template <class R, class V>
requires JsonRecord<std::remove_const_t<R>>
void VisitFields(R& record, V& visitor) {
  const_cast<std::remove_const_t<R>&>(record).Fields(visitor);
}

namespace json_detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
inline constexpr bool kUnsupported = false;

// Implemented in json_record.cpp.
OrderedJson FloatValue(double value, bool singlePrecision, const std::string& path);
std::string Dump(const OrderedJson& value);
bool Parse(std::string_view text, OrderedJson& out, std::string& error);
std::string Kind(const OrderedJson& value);

// Keeps the member path ("Skins[3].Count") for messages; each scope restores it on exit.
class PathScope {
 public:
  PathScope(std::string& path, std::string_view name) : _path(path), _size(path.size()) {
    if (!path.empty()) path += '.';
    path += name;
  }
  PathScope(std::string& path, std::size_t index) : _path(path), _size(path.size()) {
    path += '[';
    path += std::to_string(index);
    path += ']';
  }
  ~PathScope() { _path.resize(_size); }
  PathScope(const PathScope&) = delete;
  PathScope& operator=(const PathScope&) = delete;

 private:
  std::string& _path;
  std::size_t _size;
};

class Writer {
 public:
  template <class R>
  OrderedJson Record(const R& record) {
    OrderedJson object = OrderedJson::object();
    auto visit = [this, &object](std::string_view name, const auto& member) {
      PathScope scope(_path, name);
      object[std::string(name)] = Value(member);
    };
    VisitFields(record, visit);
    return object;
  }

  template <class T>
  OrderedJson Value(const T& value) {
    if constexpr (std::is_integral_v<T> || std::is_same_v<T, std::string>) {  // bool included: true or false
      return value;
    } else if constexpr (std::is_enum_v<T>) {
      return static_cast<std::underlying_type_t<T>>(value);
    } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
      return FloatValue(static_cast<double>(value), std::is_same_v<T, float>, _path);
    } else if constexpr (IsVector<T>::value) {
      OrderedJson array = OrderedJson::array();
      for (std::size_t i = 0; i < value.size(); ++i) {
        PathScope scope(_path, i);
        if constexpr (std::is_same_v<typename T::value_type, bool>) {
          array.push_back(static_cast<bool>(value[i]));
        } else {
          array.push_back(Value(value[i]));
        }
      }
      return array;
    } else if constexpr (IsOptional<T>::value) {
      return value ? Value(*value) : OrderedJson(nullptr);
    } else if constexpr (JsonRecord<T>) {
      return Record(value);
    } else {
      static_assert(kUnsupported<T>,
                    "JsonUtility: a field must be bool, an integer, an enum, float, double, std::string, "
                    "std::vector, std::optional or a record with Fields");
    }
  }

 private:
  std::string _path;
};

// Reads in two phases so a failure changes nothing: every value is first decoded into a scratch copy (and every
// check made), and only when all succeeded are the copies moved into the record's members.
class Reader {
 public:
  // Fills `record` member by member from `object`, staging the assignments; members absent from `object` are not
  // touched, members of `object` that are not fields are ignored, a nested record is filled the same way.
  template <class R>
  bool Overwrite(const OrderedJson& object, R& record) {
    if (!object.is_object()) return Fail("expected an object, got " + Kind(object));
    bool ok = true;
    auto visit = [this, &object, &ok](std::string_view name, auto& member) {
      if (!ok) return;
      auto it = object.find(name);
      if (it == object.end()) return;
      PathScope scope(_path, name);
      ok = Assign(*it, member);
    };
    VisitFields(record, visit);
    return ok;
  }

  // Applies the staged assignments. Cannot fail: each is a move.
  void Commit() {
    for (auto& commit : _commits) commit();
    _commits.clear();
  }

  const std::string& Error() const { return _error; }

 private:
  template <class T>
  bool Assign(const OrderedJson& json, T& member) {
    if constexpr (JsonRecord<T>) {
      return Overwrite(json, member);
    } else {
      T value{};
      if (!Decode(json, value)) return false;
      _commits.emplace_back([&member, staged = std::move(value)]() mutable { member = std::move(staged); });
      return true;
    }
  }

  // Decodes `json` into `out`, a fresh value that is wholly replaced.
  template <class T>
  bool Decode(const OrderedJson& json, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
      if (!json.is_boolean()) return Fail("expected true or false, got " + Kind(json));
      out = json.get<bool>();
      return true;
    } else if constexpr (std::is_enum_v<T>) {
      std::underlying_type_t<T> raw{};
      if (!DecodeInteger(json, raw)) return false;
      out = static_cast<T>(raw);
      return true;
    } else if constexpr (std::is_integral_v<T>) {
      return DecodeInteger(json, out);
    } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
      return DecodeFloat(json, out);
    } else if constexpr (std::is_same_v<T, std::string>) {
      if (!json.is_string()) return Fail("expected a string, got " + Kind(json));
      out = json.get_ref<const std::string&>();
      return true;
    } else if constexpr (IsVector<T>::value) {
      if (!json.is_array()) return Fail("expected an array, got " + Kind(json));
      T values;
      values.reserve(json.size());
      for (std::size_t i = 0; i < json.size(); ++i) {
        PathScope scope(_path, i);
        typename T::value_type element{};
        if (!Decode(json[i], element)) return false;
        values.push_back(std::move(element));
      }
      out = std::move(values);
      return true;
    } else if constexpr (IsOptional<T>::value) {
      using Inner = typename T::value_type;
      if (json.is_null()) {
        out.reset();
        return true;
      }
      if constexpr (IsVector<Inner>::value) {
        if (!json.is_array()) return Fail("expected an array or null, got " + Kind(json));
      }
      Inner value{};
      if (!Decode(json, value)) return false;
      out = std::move(value);
      return true;
    } else if constexpr (JsonRecord<T>) {
      // A scratch record (an array element or an optional record): fill it and apply at once.
      Reader inner;
      inner._path = _path;
      if (!inner.Overwrite(json, out)) {
        _error = std::move(inner._error);
        return false;
      }
      inner.Commit();
      return true;
    } else {
      static_assert(kUnsupported<T>,
                    "JsonUtility: a field must be bool, an integer, an enum, float, double, std::string, "
                    "std::vector, std::optional or a record with Fields");
    }
  }

  // Integers accept JSON integers in range and whole-valued numbers (5.0, 5e2), as mainstream readers do; a
  // fraction or a value out of the type's range is an error.
  template <class T>
  bool DecodeInteger(const OrderedJson& json, T& out) {
    using Limits = std::numeric_limits<T>;
    bool inRange = false;
    if (json.is_number_unsigned()) {
      const auto v = json.get<std::uint64_t>();
      inRange = v <= static_cast<std::uint64_t>(Limits::max());
      if (inRange) out = static_cast<T>(v);
    } else if (json.is_number_integer()) {
      const auto v = json.get<std::int64_t>();
      if constexpr (std::is_signed_v<T>) {
        inRange = v >= static_cast<std::int64_t>(Limits::min()) && v <= static_cast<std::int64_t>(Limits::max());
      } else {
        inRange = v >= 0 && static_cast<std::uint64_t>(v) <= static_cast<std::uint64_t>(Limits::max());
      }
      if (inRange) out = static_cast<T>(v);
    } else if (json.is_number_float()) {
      const double v = json.get<double>();
      if (!std::isfinite(v) || v != std::trunc(v)) return Fail("expected an integer, got " + json.dump());
      // Limits::max() + 1 is a power of two, so both bounds are exact doubles.
      const double upper = std::ldexp(1.0, Limits::digits);
      const double lower = std::is_signed_v<T> ? -upper : 0.0;
      inRange = v >= lower && v < upper;
      if (inRange) out = static_cast<T>(v);
    } else {
      return Fail("expected an integer, got " + Kind(json));
    }
    if (!inRange) {
      return Fail("expected an integer from " + std::to_string(Limits::min()) + " to " + std::to_string(Limits::max()) +
                  ", got " + json.dump());
    }
    return true;
  }

  // Floats accept any JSON number; a float field refuses one beyond float range (it would become infinity).
  template <class T>
  bool DecodeFloat(const OrderedJson& json, T& out) {
    if (!json.is_number()) return Fail("expected a number, got " + Kind(json));
    const double v = json.get<double>();
    if constexpr (std::is_same_v<T, float>) {
      // Values below FLT_MAX + half an ulp round to FLT_MAX; from there on they round to infinity.
      constexpr double kFloatLimit = 0x1.ffffffp127;
      if (!(std::fabs(v) < kFloatLimit)) return Fail("expected a number within float range, got " + json.dump());
    } else {
      if (!std::isfinite(v)) return Fail("expected a finite number, got " + json.dump());
    }
    out = static_cast<T>(v);
    return true;
  }

  bool Fail(const std::string& message) {
    _error = (_path.empty() ? std::string("(root)") : _path) + ": " + message;
    return false;
  }

  std::string _path;
  std::string _error;
  std::vector<std::function<void()>> _commits;
};

}  // namespace json_detail

class JsonUtility {
 public:
  // The record as one JSON object: its fields, in declaration order, nothing else.
  template <JsonRecord R>
  static OrderedJson ToJsonValue(const R& record) {
    return json_detail::Writer().Record(record);
  }

  // The record's stored form: compact JSON (no spaces), numbers in their shortest form that reads back exactly
  // (0.1f -> 0.1), whole floats with a decimal point (1.0), absent optionals as null. A float that is not finite
  // has no JSON form: it is written as 0.0 and an error naming the member is logged.
  template <JsonRecord R>
  static std::string ToJson(const R& record) {
    return json_detail::Dump(ToJsonValue(record));
  }

  // Fills an existing record from `text`: each member of the JSON object that names a field is assigned to it
  // (an array replaces the array, with the stored length; null empties an optional); other members are ignored;
  // fields without a member keep their value. All or nothing: when the text is not JSON, not an object, or any
  // value does not fit its field, returns false, sets `error` (naming the member, e.g.
  // "SkinTargetCount[3]: expected an integer, got string") and leaves the record exactly as it was.
  template <JsonRecord R>
  static bool FromJsonOverwrite(std::string_view text, R& record, std::string* error = nullptr) {
    OrderedJson json;
    std::string message;
    if (!json_detail::Parse(text, json, message)) {
      if (error != nullptr) *error = std::move(message);
      return false;
    }
    return FromJsonValueOverwrite(json, record, error);
  }

  // As FromJsonOverwrite, from an already parsed value.
  template <JsonRecord R>
  static bool FromJsonValueOverwrite(const OrderedJson& json, R& record, std::string* error = nullptr) {
    json_detail::Reader reader;
    if (!reader.Overwrite(json, record)) {
      if (error != nullptr) *error = reader.Error();
      return false;
    }
    reader.Commit();
    return true;
  }
};

}  // namespace platform
